/*
 * Reads a whole regular file into memory under a size cap given by the caller. Both public readers
 * hand their result's own buffer to readInto, which opens the path, checks type and size on the
 * descriptor, then loops over read until end of file. What readInto returns becomes the result's
 * error, so an empty string means success, and a reported failure leaves the buffer empty.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // MiB only for exact multiples, so the limit is not rounded: 2097152 gives "2 MiB", 1500000
    // gives "1500000 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path)
        // Non-blocking: a FIFO must be refused, not waited on; for a regular file it changes
        // nothing.
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    [[nodiscard]] int fd() const noexcept { return fd_; }

private:
    int fd_;
};

// Reads into `out` (a std::string or a byte vector); the error, empty on success.
template <class Buffer>
std::string readInto(const std::filesystem::path& path, std::size_t maxBytes, Buffer& out) {
    out.clear();
    OpenFile file(path);
    if (file.fd() < 0) {
        if (errno == ENOENT) return "does not exist";
        return std::string("cannot be opened (") + std::strerror(errno) + ")";
    }
    // Checked on the open file, not the name, so nothing can be swapped in between.
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (!S_ISREG(info.st_mode)) return "is " + kindOf(info.st_mode) + ", not a regular file";
    // The sign is tested first, since the cast would turn a negative size into a huge one.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return "is larger than " + sizeText(maxBytes);

    // The reported size is only a first guess; `filled` counts the bytes that really arrived.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == out.size()) {
            // The file may have grown since it was measured: look for more, up to the cap.
            if (out.size() >= maxBytes) {
                // No room to grow at the cap, so one byte is read aside: end of file means the
                // content just fits.
                char probe = 0;
                ssize_t more = ::read(file.fd(), &probe, 1);
                if (more == 0) break;
                if (more > 0) {
                    out.clear();
                    return "is larger than " + sizeText(maxBytes);
                }
                if (errno == EINTR) continue;
                out.clear();
                return std::string("cannot be read (") + std::strerror(errno) + ")";
            }
            // Always grows, so the read below never asks for 0 bytes, whose result would pass for
            // end of file. With a cap of 10000, an empty buffer becomes 4096, 8192, then 10000.
            out.resize(std::min(maxBytes, std::max<std::size_t>(out.size() * 2, 4096)));
        }
        ssize_t got = ::read(file.fd(), out.data() + filled, out.size() - filled);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
        filled += static_cast<std::size_t>(got);
    }
    // Cuts the unused tail left by growing, or by a file that shrank.
    out.resize(filled);
    return {};
}

}  // namespace

FileReadResult readFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    FileReadResult result;
    result.error = readInto(path, maxBytes, result.bytes);
    return result;
}

FileTextResult readFileText(const std::filesystem::path& path, std::size_t maxBytes) {
    FileTextResult result;
    result.error = readInto(path, maxBytes, result.text);
    return result;
}

}  // namespace dw
