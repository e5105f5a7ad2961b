#pragma once
// ReportSections: the automation report's extra sections. Modules and the game add a named
// section (the game's mission tallies, the stored settings, the UI texts) that the report
// writer fills in at exit.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace dw {

class Runtime;

class ReportSections {
public:
    using Writer = std::function<nlohmann::json(Runtime&)>;
    /// A second section of the same name replaces the first.
    static void add(std::string name, Writer writer);
    static const std::vector<std::pair<std::string, Writer>>& all();
};

}  // namespace dw
