// The mission played by fingers on its two-thumb layout: the stick under the left thumb, the
// finisher under the right, and the goal counted and the windows telling the story as it goes.

#include <gtest/gtest.h>

#include <cmath>

#include "DeepwakeRun.h"
#include "PlayScript.h"

namespace e2e {
namespace {

// Centres in pixels of the 1280 x 720 screen: the stick (90 pixels of travel) and the finisher.

TEST(MissionTouch, AThumbOnTheStickSwimsAndATapOnFinishStartsTheFinisher) {
    DeepwakeRun run;
    const std::vector<ScriptEvent> play = {{kPlay, click("PlayButton")}};
    const Report start = run.play(play, 20);
    EXPECT_EQ(start.text("/HUD/Progress"), "Diamonds 0/2");
    EXPECT_EQ(start.text("/Briefing/Banner/Title"), "Mission 1: Treasure of the reef");

    std::vector<ScriptEvent> swim = play;
    swim.push_back({20, fingerDown(0, kStickX, kStickY)});
    swim.push_back({21, fingerMove(0, kStickX, kStickY - 90)});
    const Report swum = run.play(swim, 80);
    const auto from = start.position("/Player");
    const auto to = swum.position("/Player");
    EXPECT_GT(std::hypot(to[0] - from[0], to[2] - from[2]), 3.0) << "a second of full stick";

    std::vector<ScriptEvent> finish = play;
    finish.push_back({20, fingerDown(1, kFinisherX, kFinisherY)});
    finish.push_back({21, fingerUp(1)});
    EXPECT_NEAR(run.play(finish, 40).timeScale(), 0.4, 1e-6) << "the finisher's slow motion";
}

TEST(MissionTouch, TheWindowsSayWhatWasTakenAndWhyAMissionWasLost) {
    DeepwakeRun run;
    const Report won = run.play({{kPlay, click("PlayButton")},
                                 {20, teleport("Player", "Diamond0")},
                                 {50, teleport("Player", "Diamond1")}},
                                300);
    ASSERT_TRUE(won.active("/Windows/Success"));
    EXPECT_EQ(won.text("/Windows/Success/Box/Taken"), "2 Diamonds");
    EXPECT_EQ(won.text("/Windows/Success/Box/Score"), std::to_string(won.setting("Totalscore")));
    EXPECT_FALSE(won.active("/Briefing")) << "the window ended the briefing";

    // Mission 1's 150 seconds in long frames, and nothing taken.
    DeepwakeRun late;
    const Report lost = late.play({{kPlay, click("PlayButton")}}, 640, {"--frame-dt", "0.25"});
    ASSERT_TRUE(lost.active("/Windows/Fail"));
    EXPECT_EQ(lost.text("/Windows/Fail/Box/Reason"), "Time ran out.");
}

}  // namespace
}  // namespace e2e
