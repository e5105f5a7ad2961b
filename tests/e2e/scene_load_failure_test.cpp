// A scene that fails to load while the game runs, through the real executable: a copy of the
// game's content with one broken file, the play button pressed. The headless run ends in the
// frame of the failure with exit code 1 and the error in the log and the report, instead of
// standing on the loading scene and exiting 0.

#include <gtest/gtest.h>

#include <fstream>

#include "DeepwakeRun.h"

namespace e2e {
namespace {

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

TEST(SceneLoadFailure, AHeadlessRunEndsWithTheErrorInTheLogAndTheReport) {
    struct Case {
        const char* broken;  // the file of the copied content that is broken
        const char* error;   // part of the error reported
    } cases[] = {
        {"scenes/mission.json",
         "scenes/mission.json: /objects/0/components/0/type: unknown "
         "component type \"Nope\""},
        // A template the creature's attack names: the creature, and so the mission, fail.
        {"templates/PlayerBite.json", "template \"PlayerBite\" has errors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        DeepwakeRun run;
        const std::filesystem::path root = run.dataDir().parent_path();
        const std::filesystem::path content = root / "content";
        std::filesystem::copy(DEEPWAKE_CONTENT_DIR, content,
                              std::filesystem::copy_options::recursive);
        std::ofstream(content / c.broken, std::ios::trunc)
            << (std::string(c.broken).starts_with("scenes/")
                    ? R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"
                    : R"({"components": [{"type": "Nope"}]})");
        std::ofstream(root / "play.json") << R"({"events": [{"frame": 3, "click": "PlayButton"}]})";

        Launch ran = run.launch({"--content-dir", content.string(), "--frames", "120", "--input",
                                 (root / "play.json").string(), "--report",
                                 (root / "report.json").string()});
        EXPECT_EQ(ran.exitCode, 1) << ran.output;
        EXPECT_NE(ran.output.find("deepwake: a scene failed to load: "), std::string::npos)
            << ran.output;
        Json report = readJson(root / "report.json");
        ASSERT_TRUE(report.is_object()) << ran.output;
        // Play loads the loading scene in frame 3, which asks for the mission in frame 4.
        EXPECT_EQ(report["frames"], 4);
        EXPECT_EQ(report["scene_name"], "loading");
        ASSERT_EQ(report["scene_load_errors"].size(), 1u);
        EXPECT_NE(report["scene_load_errors"][0].get<std::string>().find(c.error),
                  std::string::npos)
            << report["scene_load_errors"][0];
        EXPECT_TRUE(Report(report).logContains("Scene \"mission\" was not loaded"));
    }
}

}  // namespace
}  // namespace e2e
