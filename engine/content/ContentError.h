#pragma once
// ContentError: one thing wrong with a scene, template or scene-list file, located by the file
// and the JSON path of the value ("/objects/3/components/1/fields/health").

#include <string>
#include <vector>

namespace dw {

struct ContentError {
    std::string file;     // as shown to people: "content/scenes/mission.json"
    std::string path;     // JSON pointer of the value; empty for the file as a whole
    std::string message;  // what was expected: "expected a number"

    /// "file: path: message" (the path left out when empty).
    [[nodiscard]] std::string text() const;
};

/// The errors one per line, at most `limit` of them, then how many more there were.
std::string joinErrors(const std::vector<ContentError>& errors, std::size_t limit = 20);

/// One JSON-pointer segment: "~" and "/" in keys are escaped as "~0" and "~1".
std::string jsonPointerSegment(std::string_view key);

}  // namespace dw
