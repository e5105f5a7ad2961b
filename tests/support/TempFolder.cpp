/*
 * Makes a uniquely named folder, writes test files below it and deletes the whole tree at the end.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace dw::test {

TempFolder::TempFolder(std::string_view label) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("deepwake-" + std::string(label) + "-XXXXXX"))
            .string();
    // mkdtemp replaces the six X characters in place, so the string holds the real name only after
    // this call and is stored then.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A test may have taken the rights away (to see a write fail); give them back to remove it.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The loop visits only what is inside, so the folder itself needs its own call; without write
    // rights on it, its entries could not be removed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void TempFolder::write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A stream that failed to open stays failed, so this one test covers both opening and writing.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace dw::test
