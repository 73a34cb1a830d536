// The most memory a step adds while it runs: the kernel's peak resident size
// (VmHWM) is reset, the step runs, and the new peak is compared with the size
// before. Counted in bytes, never timed.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

inline int64_t StatusBytes(const std::string& key)  // a "Vm...:" line of /proc/self/status
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stoll(line.substr(key.size() + 1)) * 1024;
    return -1;
}

template <typename Step>
int64_t PeakGrowth(Step&& step)
{
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak becomes the present size
    const int64_t before = StatusBytes("VmRSS");
    step();
    return StatusBytes("VmHWM") - before;
}

constexpr int64_t MB = int64_t(1) << 20;
