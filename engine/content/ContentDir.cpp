/*
 * Takes the first content folder on offer; only the source-tree candidate is tested for existence,
 * so an explicit choice comes back as given.
 */
#include "engine/content/ContentDir.h"

#include <cstdlib>
#include <system_error>

namespace dw {

std::filesystem::path findContentDir(const std::filesystem::path& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    // A variable set to nothing counts as unset.
    if (const char* fromEnvironment = std::getenv(kContentDirVariable);
        fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::error_code ec;
    const std::filesystem::path sourceTree = DW_SOURCE_CONTENT_DIR;
    if (std::filesystem::is_directory(sourceTree, ec)) return sourceTree;
    return "content";
}

}  // namespace dw
