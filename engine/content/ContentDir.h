#pragma once
// Where the game's content folder is: `--content-dir DIR`, else $DEEPWAKE_CONTENT_DIR, else
// the content folder of the source tree the game was built from, else ./content.

#include <filesystem>

namespace dw {

/// The environment variable that names the content folder when no flag does.
inline constexpr const char* kContentDirVariable = "DEEPWAKE_CONTENT_DIR";

/// The content folder: `fromCommandLine` when not empty, else the places above in order.
std::filesystem::path findContentDir(const std::filesystem::path& fromCommandLine = {});

}  // namespace dw
