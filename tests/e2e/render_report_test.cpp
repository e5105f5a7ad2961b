// The report's render section: what the last frame drew and how long the run's frames took.
// Headless, the null back end counts the scene's batches as the GL one would, so the mission's
// draw calls are read here without a window.

#include <gtest/gtest.h>

#include "DeepwakeRun.h"

namespace e2e {
namespace {

TEST(RenderReport, TheMissionDrawsInFewBatchesAndTimesItsFrames) {
    DeepwakeRun run;
    Report r = run.play({{3, click("PlayButton")}}, 120);
    ASSERT_EQ(r.sceneName(), "mission");
    const Json& render = r.json().at("render");
    EXPECT_FALSE(render.at("window").get<bool>());
    EXPECT_EQ(render.at("backend"), "null");
    EXPECT_EQ(render.at("width"), 1280);
    EXPECT_EQ(render.at("height"), 720);
    EXPECT_EQ(render.at("passes"), 2) << "the main camera and the minimap";
    EXPECT_GT(render.at("draw_calls").get<int>(), 10);
    EXPECT_LE(render.at("draw_calls").get<int>(), 100);
    EXPECT_GT(render.at("triangles").get<long>(), 1000);
    EXPECT_EQ(render.at("frames_timed"), 119) << "every frame but the first";
    EXPECT_LE(render.at("frame_time_median_ms").get<double>(),
              render.at("frame_time_p99_ms").get<double>());
    EXPECT_LE(render.at("frame_time_p99_ms").get<double>(),
              render.at("frame_time_longest_ms").get<double>());
}

}  // namespace
}  // namespace e2e
