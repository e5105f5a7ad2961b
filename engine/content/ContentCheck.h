#pragma once
// The content check behind `deepwake --check-content`: every scene and template of a content
// folder read, built once out of sight and every error listed.

#include <filesystem>
#include <ostream>

namespace dw {

/// Checks the content folder `dir`: writes each error on a line of `out`, then a summary
/// line. Returns 0 when everything is fine, 1 otherwise.
int runContentCheck(const std::filesystem::path& dir, std::ostream& out);

}  // namespace dw
