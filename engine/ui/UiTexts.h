#pragma once
// The texts the UI shows: for the automation report and tests.

#include <string>
#include <utility>
#include <vector>

namespace dw {

class Runtime;

/// Object path ("/Canvas/Score") and text of every enabled Text on an active object, in the
/// order the objects were made.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> activeUiTexts(
    const Runtime& runtime);

}  // namespace dw
