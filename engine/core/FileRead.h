#pragma once
// The one door through which the game reads a file that comes from outside it: content files,
// input scripts, clip and sound files, cached images, the data folder's files.
//
// Only a regular file is read: a FIFO, a device or a folder is refused without waiting on it
// (opening a FIFO for reading would block until a writer came). Every caller names the largest
// file it accepts; a larger one is refused before anything is read, and so is one that grows past
// the cap while it is read (a file being written, /proc files that report no size).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dw {

/// The bytes of a file, or why they could not be read.
struct FileReadResult {
    std::vector<std::uint8_t> bytes;
    std::string
        error;  // empty on success; what is wrong, to follow the file name ("does not exist")
    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

/// The text of a file, or why it could not be read.
struct FileTextResult {
    std::string text;
    std::string
        error;  // empty on success; what is wrong, to follow the file name ("does not exist")
    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

/// Reads a whole regular file of at most `maxBytes` bytes.
[[nodiscard]] FileReadResult readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);
/// The same, as text (the bytes as they are; no encoding is checked).
[[nodiscard]] FileTextResult readFileText(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace dw
