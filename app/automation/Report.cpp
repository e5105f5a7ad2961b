/*
 * Gathers the runtime's state into one JSON object and writes it as indented text. The built-in
 * fields are set first and the registered sections are added after them, each by a writer that is
 * given the runtime.
 */
#include "app/automation/Report.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"

namespace dw {

nlohmann::json buildReport(Runtime& runtime) {
    using Json = nlohmann::json;
    Json report = Json::object();
    const Time& t = runtime.time();
    report["frames"] = t.frameCount();
    report["scene_index"] = runtime.currentSceneIndex();
    report["scene_name"] = runtime.currentSceneName();
    report["time_scale"] = t.timeScale();
    report["game_time"] = t.frameTime();

    Json log = Json::array();
    // The lines are copied at this point, so anything logged later, for instance by a section
    // writer, is not in the report.
    for (const LogLine& line : Log::lines()) log.push_back(line.text);
    report["log"] = std::move(log);

    Json objects = Json::array();
    for (const auto& o : runtime.objects()) {
        // Objects already marked for destruction can still be in the list.
        if (o->isDestroying()) continue;
        Vec3 p = o->transform().position();
        // The JSON library turns a braced list of pairs that start with a string into an object,
        // and the three coordinates into an array.
        objects.push_back({{"path", o->path()},
                           {"tag", o->tag()},
                           {"layer", o->layer()},
                           {"active", o->activeInHierarchy()},
                           {"position", {p.x, p.y, p.z}}});
    }
    report["objects"] = std::move(objects);

    // Assigned by name, so a section called "log" would replace the built-in field.
    for (const auto& [name, writer] : ReportSections::all()) report[name] = writer(runtime);
    return report;
}

bool writeReport(Runtime& runtime, const std::filesystem::path& file) {
    // Opening empties any earlier report before the new one is built. Binary mode keeps line ends
    // as a single "\n" on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::error("Cannot write the report to {}", file.string());
        return false;
    }
    // Invalid UTF-8 in a name or a log line must not lose the whole report.
    out << buildReport(runtime).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
    return static_cast<bool>(out);
}

}  // namespace dw
