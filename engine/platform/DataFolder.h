#pragma once
// DataFolder: the game's persistent data folder (cached promotion images and the like).
//
// The folder is $XDG_DATA_HOME/deepwake, else $HOME/.local/share/deepwake, unless the app gives
// another one (--data-dir). It is created on the first write. File names handed to it often come
// from outside (the last part of a downloaded link), so every name must be a plain file name
// directly inside the folder: not empty, at most kMaxFileNameBytes, no separator of either kind
// (also not percent-encoded), no "..", no NUL or other control byte, not hidden (a leading dot),
// not a device name some file systems reserve (CON, NUL, COM1, ...), and not one of the names the
// folder's owners keep for themselves (the stored settings' files). A refused name is an error
// with a log line. Reads go through readFileBytes: regular files only, at most kMaxFileBytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Service.h"

namespace dw {

class Runtime;

/// Writes a whole file through a temporary beside it and a rename, so a reader never sees half a
/// file and a failed write leaves the old one. Returns the error, empty on success.
std::string writeWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

class DataFolder : public Service {
public:
    /// The default folder: what runtime.service<DataFolder>() makes on first use.
    explicit DataFolder(Runtime& runtime);
    /// A given folder: the app installs one for --data-dir (runtime.installService) before
    /// anything asks for the service; tests use their own scratch folders.
    explicit DataFolder(std::filesystem::path root);

    /// $XDG_DATA_HOME/deepwake (when absolute), else $HOME/.local/share/deepwake.
    [[nodiscard]] static std::filesystem::path defaultPath();
    static constexpr std::size_t kMaxFileNameBytes = 128;
    /// The largest file readFile reads (a cached picture is far smaller).
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    /// True for a plain file name that names a file directly inside the folder.
    [[nodiscard]] static bool isSafeFileName(std::string_view name) noexcept;
    /// Keeps a name for its owner: filePath, readFile and writeFile refuse it from now on (the
    /// owner opens its file by its own path).
    void reserveName(std::string name);
    [[nodiscard]] bool isReservedName(std::string_view name) const noexcept;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return root_; }
    /// Creates the folder if it is missing; false (with a log line) if it cannot be made.
    bool ensureExists() const;

    /// The full path of `name` inside the folder; empty (with a log line) for an unsafe name.
    [[nodiscard]] std::filesystem::path filePath(std::string_view name) const;
    /// True if a regular file of that name is in the folder (false for an unsafe name).
    [[nodiscard]] bool exists(std::string_view name) const;
    [[nodiscard]] FileReadResult readFile(std::string_view name) const;
    /// Writes (replacing) the file, creating the folder first. Returns the error, empty on success.
    std::string writeFile(std::string_view name, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path root_;
    std::vector<std::string> reserved_;
};

}  // namespace dw
