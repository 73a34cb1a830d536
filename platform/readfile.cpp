// Reading the files a user names: whole, without ever waiting, and then
// served as ANSI text lines or bytes.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text.h"

namespace platform {

namespace {

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// What a read does with a file longer than its limit.
enum class ReadLimit {
    RefuseLarger,  // the whole file or nothing
    KeepStart,     // its first `limit` bytes
};

// Reads the rest of the file into `bytes`, which already holds the bytes the
// file said it had: a file that reads on past its size (a /proc file says 0,
// another may grow meanwhile) is read on a piece at a time.
FileRead ReadPastSize(int fd, std::vector<uint8_t>& bytes, int64_t limit, ReadLimit mode)
{
    uint8_t piece[16 * 1024];
    while (true) {
        if (mode == ReadLimit::KeepStart && int64_t(bytes.size()) >= limit)
            return FileRead::Done;
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::CannotRead;  // EAGAIN included: the file would make us wait
        if (n == 0)
            return FileRead::Done;
        size_t take = size_t(n);
        if (int64_t(bytes.size()) + n > limit) {
            if (mode == ReadLimit::RefuseLarger)
                return FileRead::TooLarge;
            take = size_t(limit - int64_t(bytes.size()));
        }
        bytes.insert(bytes.end(), piece, piece + take);
    }
}

// Reads the file open on `fd`, which said it had `size` bytes: those go
// straight into place, so a file that keeps its size is held once, with
// nothing to spare; then on to its end.
FileRead ReadDescriptor(int fd, int64_t size, std::vector<uint8_t>& bytes, int64_t limit, ReadLimit mode)
{
    bytes.resize(size_t(std::min(size, limit)));
    size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::CannotRead;
        if (n == 0) {  // the file got shorter meanwhile
            bytes.resize(used);
            return FileRead::Done;
        }
        used += size_t(n);
    }
    return ReadPastSize(fd, bytes, limit, mode);
}

FileRead ReadFile(const std::string& path, std::vector<uint8_t>& bytes, int64_t limit, ReadLimit mode)
{
    std::vector<uint8_t>().swap(bytes);
    limit = std::max<int64_t>(limit, 0);
    // Only a regular file is opened: the open of a device may do something
    // of its own (a watchdog starts counting), and that of a named pipe
    // waits for a writer.
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileRead::CannotOpen;
    // O_NONBLOCK stays on: a regular file reads as ever, and one that would
    // wait (/proc/kmsg) says so instead of stopping the program. What was
    // opened is checked again, as another file may have taken the name, and
    // one past the limit is refused before a byte of it is read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileRead::CannotOpen;
    if (mode == ReadLimit::RefuseLarger && info.st_size > limit)
        return FileRead::TooLarge;
    FileRead read;
    try {
        read = ReadDescriptor(file.Get(), std::max<int64_t>(info.st_size, 0), bytes, limit, mode);
    } catch (const std::bad_alloc&) {
        read = FileRead::NoMemory;
    }
    if (read != FileRead::Done)
        std::vector<uint8_t>().swap(bytes);
    return read;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, int64_t limit)
{
    return ReadFile(path, bytes, limit, ReadLimit::RefuseLarger);
}

FileRead ReadFileStart(const std::string& path, std::vector<uint8_t>& bytes, int64_t limit)
{
    return ReadFile(path, bytes, limit, ReadLimit::KeepStart);
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    return ReadWholeFile(path, bytes) == FileRead::Done;
}

std::string SizeText(int64_t bytes)
{
    constexpr int64_t MB = int64_t(1) << 20, GB = int64_t(1) << 30;
    if (bytes >= GB && bytes % GB == 0)
        return std::to_string(bytes / GB) + " GB";
    return std::to_string((bytes + MB - 1) / MB) + " MB";
}

// ---- TextFileReader ---------------------------------------------------------

bool TextFileReader::Open(const std::string& path)
{
    Close();
    read_ = ReadWholeFile(path, bytes_);
    open_ = read_ == FileRead::Done;
    return open_;
}

std::string TextFileReader::ReadLine()
{
    const size_t start = std::min(next_, bytes_.size());
    size_t end = start;
    while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n')
        end++;
    next_ = end;
    if (next_ < bytes_.size() && bytes_[next_++] == '\r' && next_ < bytes_.size() && bytes_[next_] == '\n')
        next_++;
    return AnsiToUtf8(std::string(bytes_.begin() + std::ptrdiff_t(start), bytes_.begin() + std::ptrdiff_t(end)));
}

void TextFileReader::Seek(int64_t position)
{
    if (open_)
        next_ = size_t(std::clamp<int64_t>(position, 0, int64_t(bytes_.size())));
}

uint8_t TextFileReader::ReadByte() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }

void TextFileReader::Close()
{
    bytes_ = {};
    next_ = 0;
    open_ = false;
}

}  // namespace platform
