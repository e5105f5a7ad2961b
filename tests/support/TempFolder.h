#pragma once
// TempFolder: a folder of the test's own under the system's temporary folder, removed with
// everything in it (read-only files and folders too) when the TempFolder goes.
//
//   dw::test::TempFolder folder("settings");
//   folder.write("scenes/menu.json", text);
//   open(folder / "settings.db");

#include <filesystem>
#include <string>
#include <string_view>

namespace dw::test {

class TempFolder {
public:
    /// Makes "deepwake-<label>-XXXXXX" under the temporary folder; throws when it cannot.
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& relative) const {
        return path_ / relative;
    }
    /// Writes a file below the folder, making its folders first.
    void write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

}  // namespace dw::test
