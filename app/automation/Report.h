#pragma once
// The automation report: one JSON object written at exit (frames, scene, time, log, objects,
// and every section added through dw::ReportSections: settings, texts, tallies, ...).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace dw {

class Runtime;

nlohmann::json buildReport(Runtime& runtime);
/// Writes the report; returns false (with a log line) if the file cannot be written.
bool writeReport(Runtime& runtime, const std::filesystem::path& file);

}  // namespace dw
