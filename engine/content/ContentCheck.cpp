/*
 * Has the library check a whole content folder and turns the result into report lines and an exit
 * code.
 */
#include "engine/content/ContentCheck.h"

#include <system_error>

#include "engine/content/ContentLibrary.h"

namespace dw {

int runContentCheck(const std::filesystem::path& dir, std::ostream& out) {
    // With an error code, a path that cannot be examined gives false instead of throwing, and ends
    // in the message below.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        out << dir.generic_string() << ": no such content folder\n";
        return 1;
    }
    ContentCheckResult result = ContentLibrary::open(dir)->checkAll();
    for (const ContentError& e : result.errors) out << e.text() << '\n';
    out << "content check: " << result.scenes << (result.scenes == 1 ? " scene, " : " scenes, ")
        << result.templates << (result.templates == 1 ? " template, " : " templates, ")
        << result.errors.size() << (result.errors.size() == 1 ? " error\n" : " errors\n");
    return result.errors.empty() ? 0 : 1;
}

}  // namespace dw
