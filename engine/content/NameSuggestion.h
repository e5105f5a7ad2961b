#pragma once
// NameSuggestion: the "did you mean" of error messages about misspelt names.

#include <string>
#include <string_view>
#include <vector>

namespace dw {

/// ` (did you mean "health"?)` for the candidate closest to `wrong` when it is close enough,
/// else empty.
std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& candidates);

}  // namespace dw
