/*
 * Collects named report writers in one process-wide list, where a repeated name swaps the writer
 * and keeps its place.
 */
#include "engine/core/ReportSections.h"

namespace dw {
namespace {
std::vector<std::pair<std::string, ReportSections::Writer>>& sections() {
    // Built on first use, so add also works during static initialisation.
    static std::vector<std::pair<std::string, ReportSections::Writer>> s;
    return s;
}
}  // namespace

void ReportSections::add(std::string name, Writer writer) {
    for (auto& [n, w] : sections()) {
        if (n == name) {
            w = std::move(writer);
            return;
        }
    }
    sections().emplace_back(std::move(name), std::move(writer));
}

const std::vector<std::pair<std::string, ReportSections::Writer>>& ReportSections::all() {
    return sections();
}

}  // namespace dw
