// The most memory a step adds to the process while it runs, from the peak
// resident size the kernel keeps (VmHWM in /proc/self/status), reset before
// the step. Counted in bytes, not timed, so any machine gives the same.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace peak_memory {

// A "Vm..." line of /proc/self/status, in bytes; -1 when missing.
inline int64_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream value(line.substr(key.size() + 1));
            int64_t kb = -1;
            value >> kb;
            return kb * 1024;
        }
    }
    return -1;
}

}  // namespace peak_memory

// How far the peak resident size rose above the memory in use before `step`.
template <typename Step>
int64_t PeakGrowth(Step&& step)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // the peak becomes the present size
        reset.flush();
        EXPECT_TRUE(reset.good()) << "cannot reset the peak resident size";
    }
    const int64_t before = peak_memory::StatusBytes("VmRSS");
    step();
    return peak_memory::StatusBytes("VmHWM") - before;
}

constexpr int64_t MB = int64_t(1) << 20;
