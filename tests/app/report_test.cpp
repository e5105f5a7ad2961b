/*
 * Builds a three-object scene in a bare Runtime, steps it, and compares the JSON that buildReport
 * makes of it with known values for the counters, scene, log, an added section and objects.
 */
#include "app/automation/Report.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

TEST(Report, HoldsFramesSceneObjectsLogAndSections) {
    Runtime rt;
    rt.scenes().add("mission", [](Runtime& r) {
        SceneObject& p = r.createObject("Player");
        p.setTag("Player");
        p.setLayer(3);
        r.createObject("Jaw", &p.transform()).transform().setLocalPosition({0, 1, 0});
        r.createObject("Off").setActive(false);
    });
    rt.loadSceneNow(0);
    // Cleared after the scene is loaded, so the test's own line comes first and can be checked as
    // log[0].
    Log::clear();
    Log::info("hello report");
    ReportSections::add("tallies", [](Runtime&) { return nlohmann::json{{"human", 2}}; });
    for (int i = 0; i < 3; ++i) rt.step(0.5f);
    nlohmann::json r = buildReport(rt);
    EXPECT_EQ(r["frames"], 3);
    EXPECT_EQ(r["scene_index"], 0);
    EXPECT_EQ(r["scene_name"], "mission");
    EXPECT_NEAR(r["game_time"].get<double>(), 1.0, 1e-5);  // frames capped at 1/3 s
    EXPECT_EQ(r["time_scale"], 1.0);
    EXPECT_EQ(r["log"][0], "hello report");
    EXPECT_EQ(r["tallies"]["human"], 2);
    // The inactive object is listed too, and the indices below follow the order of creation:
    // Player, Jaw, Off.
    ASSERT_EQ(r["objects"].size(), 3u);
    EXPECT_EQ(r["objects"][0]["path"], "/Player");
    EXPECT_EQ(r["objects"][0]["tag"], "Player");
    EXPECT_EQ(r["objects"][0]["layer"], 3);
    EXPECT_EQ(r["objects"][1]["path"], "/Player/Jaw");
    EXPECT_EQ(r["objects"][1]["position"][1], 1.0);
    EXPECT_EQ(r["objects"][2]["active"], false);
}

}  // namespace
}  // namespace dw
