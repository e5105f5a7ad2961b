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
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

FileReadResult readWholeFile(const std::filesystem::path& path) {
    FileReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return result;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        result.error = "cannot read " + path.string();
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(result.bytes.data()), size)) {
        result.bytes.clear();
        result.error = "cannot read " + path.string();
    }
    return result;
}

std::string writeWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary.string() + ": " + std::strerror(errno);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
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
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool DataFolder::ensureExists() const {
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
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
    return root_ / std::filesystem::path(std::string(name));
}

bool DataFolder::exists(std::string_view name) const {
    std::filesystem::path path = filePath(name);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

FileReadResult DataFolder::readFile(std::string_view name) const {
    std::filesystem::path path = filePath(name);
    if (path.empty()) return {{}, "unsafe file name"};
    return readWholeFile(path);
}

std::string DataFolder::writeFile(std::string_view name,
                                  std::span<const std::uint8_t> bytes) const {
    std::filesystem::path path = filePath(name);
    if (path.empty()) return "unsafe file name";
    if (!ensureExists()) return "cannot create the data folder " + root_.string();
    std::string error = writeWholeFile(path, bytes);
    if (!error.empty()) Log::error("Data file not written: {}", error);
    return error;
}

}  // namespace dw
