/*
 * Formats located content errors for people and escapes keys for the JSON paths they carry.
 */
#include "engine/content/ContentError.h"

namespace dw {

std::string ContentError::text() const {
    std::string out = file;
    if (!path.empty()) out += ": " + path;
    out += ": " + message;
    return out;
}

std::string joinErrors(const std::vector<ContentError>& errors, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < errors.size() && i < limit; ++i) {
        if (i > 0) out += '\n';
        out += errors[i].text();
    }
    // 25 errors with a limit of 20 end in "... and 5 more errors".
    if (errors.size() > limit)
        out += "\n... and " + std::to_string(errors.size() - limit) + " more errors";
    return out;
}

// Works character by character, so an added "~" is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string jsonPointerSegment(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace dw
