/*
 * Maps bare file names to paths inside one data folder and reads or writes the files there. The
 * root comes from the caller or from the environment, with the password database and then the
 * working directory as fallbacks. Reads, writes and existence checks all pass through filePath,
 * which checks the name's form first and the reserved list second, and answers with an empty path
 * when it refuses. Writes then create the folder and replace the file through a temporary one.
 * Names must be reserved before others use them, since the list is consulted only at the time of
 * each call.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace dw {
namespace {

constexpr const char* kFolderName = "deepwake";

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service account, a stripped environment): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        // The strings of entry live in buffer; the conversion to a path copies the text before
        // buffer is destroyed.
        return found->pw_dir;
    }
    // An empty path tells defaultPath to fall back to the working directory.
    return {};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9, with or without an extension: devices, not files, on
// the file systems a phone's shared storage or a Windows build may use.
bool isDeviceName(std::string_view name) noexcept {
    // The stem ends at the first dot, so "con.tar.gz" gives "con" and is refused. Without a dot,
    // find returns npos and the whole name is the stem.
    std::string_view stem = name.substr(0, name.find('.'));
    for (std::string_view device : {"con", "prn", "aux", "nul"}) {
        if (equalsIgnoringCase(stem, device)) return true;
    }
    // "LPT1.txt" has the stem "LPT1": four characters, a final digit and the prefix "LPT", so it
    // matches. "com10" has five characters and does not.
    if (stem.size() == 4 && stem[3] >= '0' && stem[3] <= '9') {
        std::string_view prefix = stem.substr(0, 3);
        return equalsIgnoringCase(prefix, "com") || equalsIgnoringCase(prefix, "lpt");
    }
    return false;
}

}  // namespace

std::string writeWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    // += appends to the file name itself, where /= would add a folder level: "a.png" becomes
    // "a.png.part". Staying in the same folder lets the rename replace the target without copying
    // data across file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary.string() + ": " + std::strerror(errno);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a failure that shows only then, such as a full
        // disk, is caught by the check below, before the old file is replaced.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot write " + temporary.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // A separate code for the cleanup keeps the rename's own error in ec for the message.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot replace " + path.string() + ": " + ec.message();
    }
    return {};
}

DataFolder::DataFolder(Runtime& /*runtime*/) : root_(defaultPath()) {}

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path DataFolder::defaultPath() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / kFolderName;
    }
    std::filesystem::path home = homeFolder();
    if (!home.empty()) return home / ".local" / "share" / kFolderName;
    Log::warning("No home folder found; keeping game data in ./{}-data", kFolderName);
    return std::filesystem::current_path() / (std::string(kFolderName) + "-data");
}

bool DataFolder::isSafeFileName(std::string_view name) noexcept {
    // The empty test must come first, as front() and back() below need at least one character.
    if (name.empty() || name.size() > kMaxFileNameBytes) return false;
    if (name.front() == '.') return false;  // hidden, and "." and ".."
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative
        // and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    // Encoded separators, NUL and dots: whatever decodes the name later must not find a path.
    for (std::size_t at = name.find('%'); at != std::string_view::npos;
         at = name.find('%', at + 1)) {
        // In "a%2Fb" the code is "2F", which matches "2f" without regard to case. A "%" at the
        // very end gives an empty code, which matches nothing and stays within substr's range.
        std::string_view code = name.substr(at + 1, 2);
        for (std::string_view refused : {"2f", "5c", "00", "2e"}) {
            if (equalsIgnoringCase(code, refused)) return false;
        }
    }
    // Windows drops a trailing dot or space, so "a.png." would be another file there.
    if (name.back() == '.' || name.back() == ' ') return false;
    return !isDeviceName(name);
}

void DataFolder::reserveName(std::string name) {
    reserved_.push_back(std::move(name));
}

bool DataFolder::isReservedName(std::string_view name) const noexcept {
    // Case is ignored because some file systems treat "Notes" and "notes" as the same file.
    for (const std::string& r : reserved_) {
        if (equalsIgnoringCase(name, r)) return true;
    }
    return false;
}

bool DataFolder::ensureExists() const {
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    // create_directories reports no error for a folder that is already there, so repeated calls
    // succeed.
    if (ec || !std::filesystem::is_directory(root_)) {
        Log::error("Cannot create the data folder {}: {}", root_.string(),
                   ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

std::filesystem::path DataFolder::filePath(std::string_view name) const {
    if (!isSafeFileName(name)) {
        Log::warning(
            "Refused data file name \"{}\": it must be a plain name inside the data folder",
            printable(name));
        return {};
    }
    if (isReservedName(name)) {
        Log::warning("Refused data file name \"{}\": the game keeps that file for itself",
                     printable(name));
        return {};
    }
    return root_ / std::filesystem::path(std::string(name));
}

bool DataFolder::exists(std::string_view name) const {
    // A refused name is logged by filePath even when the caller only asks whether the file exists.
    std::filesystem::path path = filePath(name);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

FileReadResult DataFolder::readFile(std::string_view name) const {
    std::filesystem::path path = filePath(name);
    if (path.empty()) return {{}, "unsafe file name"};
    FileReadResult read = readFileBytes(path, kMaxFileBytes);
    // The reader's error is put after the path, so the message says which file failed.
    if (!read.ok()) read.error = "data file " + path.string() + " " + read.error;
    return read;
}

std::string DataFolder::writeFile(std::string_view name,
                                  std::span<const std::uint8_t> bytes) const {
    std::filesystem::path path = filePath(name);
    if (path.empty()) return "unsafe file name";
    // Runs after the name check, so a refused name does not create the folder.
    if (!ensureExists()) return "cannot create the data folder " + root_.string();
    std::string error = writeWholeFile(path, bytes);
    if (!error.empty()) Log::error("Data file not written: {}", error);
    return error;
}

}  // namespace dw
