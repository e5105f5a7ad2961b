#include "engine/content/ContentSource.h"

#include <fstream>
#include <system_error>

namespace dw {

bool ContentSource::read(std::string& out, std::string& error) const {
    if (text) {
        out = *text;
        return true;
    }
    // Far larger than any scene; a file this big is a mistake, not content.
    constexpr std::uintmax_t kMaxBytes = 64u << 20;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "file not found";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        error = ec ? "cannot read the file: " + ec.message() : "file larger than 64 MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(out.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace dw
