// Whole-game runs of the missions: the diamonds of mission 1 won, the next mission, the clock
// running out and the restart, pause and resume (the creature holds still meanwhile), and a
// second launch at the stored level.

#include <gtest/gtest.h>

#include <tuple>

#include "DeepwakeRun.h"
#include "PlayScript.h"

namespace e2e {
namespace {

constexpr long kMissionStart = kPlay + 2;
constexpr double kFrame = 1.0 / 60.0;

// Takes both diamonds of mission 1: the creature moved onto each in turn.
std::vector<ScriptEvent> takeBothDiamonds(long first) {
    return {{kPlay, click("PlayButton")},
            {first, teleport("Player", "Diamond0")},
            {first + 15, teleport("Player", "Diamond1")}};
}

TEST(MissionFlow, BothDiamondsOpenTheSuccessWindowThreeSecondsLater) {
    // The second diamond is taken in frame 25 or 26; three seconds are 180 frames.
    DeepwakeRun run, later;
    Report waiting = run.play(takeBothDiamonds(10), 25 + 170);
    EXPECT_EQ(waiting.tally("diamond"), 2);
    EXPECT_FALSE(waiting.active("/Windows/Success"));
    EXPECT_EQ(waiting.setting("Totalscore"), 600);  // two take bonuses
    EXPECT_EQ(waiting.timeScale(), 1.0);

    Report won = later.play(takeBothDiamonds(10), 25 + 200);
    EXPECT_TRUE(won.active("/Windows/Success"));
    EXPECT_TRUE(won.active("/Windows/Success/Box/NextMissionButton"));
    EXPECT_FALSE(won.active("/HUD"));
    EXPECT_FALSE(won.active("/TouchControls"));
    EXPECT_FALSE(won.active("/MapCamera"));
    EXPECT_EQ(won.setting("Totalscore"), 900);  // and the success bonus
    EXPECT_EQ(won.setting("Level"), 1);         // raised only by the next-mission button
    EXPECT_EQ(won.timeScale(), 0.0);
}

TEST(MissionFlow, NextMissionStartsMissionTwoWithTheTalliesAtZero) {
    DeepwakeRun run;
    std::vector<ScriptEvent> script = takeBothDiamonds(10);
    script.push_back({240, click("NextMissionButton")});
    Report next = run.play(script, 250);
    EXPECT_EQ(next.sceneName(), "mission");
    EXPECT_EQ(next.setting("Level"), 2);
    EXPECT_EQ(next.setting("Totalscore"), 900);
    EXPECT_EQ(next.tally("diamond"), 0);
    EXPECT_FALSE(next.flag("Isdead"));
    EXPECT_EQ(next.text("/HUD/MissionTexts/Mission2"),
              "Mission 2: Snatch two people from the beach.");
    EXPECT_FALSE(next.active("/Windows/Success"));
    EXPECT_FALSE(next.active("/Diamonds/Diamond0"));
    EXPECT_TRUE(next.active("/Enemies/06_Swimmers"));
    EXPECT_EQ(next.text("/HUD/ScoreText"), "900");
    EXPECT_EQ(next.timeScale(), 1.0);

    // A second launch on the same data folder continues at the stored level.
    Report again = run.play({{kPlay, click("PlayButton")}}, kMissionStart + 5);
    EXPECT_EQ(again.setting("Level"), 2);
    EXPECT_EQ(again.text("/HUD/MissionTexts/Mission2"),
              "Mission 2: Snatch two people from the beach.");
    EXPECT_EQ(again.text("/HUD/ScoreText"), "900");
}

TEST(MissionFlow, TheClockRunningOutFailsAndRestartReplaysTheMissionWithTheScoreKept) {
    DeepwakeRun run, replay;
    // Quarter-second frames: mission 1's 150 seconds run out 600 frames after its start.
    const std::vector<std::string> quarterFrames = {"--frame-dt", "0.25"};
    std::vector<ScriptEvent> script = {{kPlay, click("PlayButton")},
                                       {10, teleport("Player", "Diamond0")}};
    Report failed = run.play(script, kMissionStart + 610, quarterFrames);
    EXPECT_TRUE(failed.active("/Windows/Fail"));
    EXPECT_EQ(failed.text("/Windows/Fail/Box/Title"), "Mission failed");
    EXPECT_FALSE(failed.active("/HUD"));
    EXPECT_EQ(failed.timeScale(), 0.0);
    EXPECT_EQ(failed.setting("Totalscore"), 300);

    script.push_back({kMissionStart + 615, click("RestartButton")});
    Report again = replay.play(script, kMissionStart + 625, quarterFrames);
    EXPECT_EQ(again.sceneName(), "mission");
    EXPECT_FALSE(again.active("/Windows/Fail"));
    EXPECT_TRUE(again.active("/HUD"));
    EXPECT_EQ(again.timeScale(), 1.0);
    EXPECT_EQ(again.setting("Level"), 1);
    EXPECT_EQ(again.setting("Totalscore"), 300);
    EXPECT_EQ(again.tally("diamond"), 0);
    EXPECT_TRUE(again.active("/Diamonds/Diamond0"));
    EXPECT_EQ(again.text("/HUD/MissionTexts/Mission1"),
              "Mission 1: Find the two diamonds hidden on the sea floor.");
}

TEST(MissionFlow, PauseStopsTheGameAndResumeGoesOn) {
    DeepwakeRun run;
    Report paused = run.play({{kPlay, click("PlayButton")}, {20, click("PauseButton")}}, 100);
    EXPECT_TRUE(paused.active("/Windows/Pause"));
    EXPECT_FALSE(paused.active("/HUD"));
    EXPECT_FALSE(paused.active("/TouchControls"));
    EXPECT_EQ(paused.timeScale(), 0.0);
    // Game time stood still after the frame of the click: frames 1 to 20 ran.
    EXPECT_NEAR(paused.json().at("game_time").get<double>(), 20 * kFrame, 1e-3);

    Report resumed = run.play(
        {{kPlay, click("PlayButton")}, {20, click("PauseButton")}, {60, click("ResumeButton")}},
        100);
    EXPECT_FALSE(resumed.active("/Windows/Pause"));
    EXPECT_TRUE(resumed.active("/HUD"));
    EXPECT_TRUE(resumed.active("/TouchControls"));
    EXPECT_EQ(resumed.timeScale(), 1.0);
    // ... and ran again from the frame after the resume click: frames 61 to 100.
    EXPECT_NEAR(resumed.json().at("game_time").get<double>(), (20 + 40) * kFrame, 1e-3);
}

TEST(MissionFlow, TheRiseKeyDoesNotMoveTheCreatureWhilePaused) {
    constexpr int kF1 = 282;
    const ScriptEvent play{kPlay, click("PlayButton")};
    const ScriptEvent rise{30, {{"key_down", kF1}}};
    DeepwakeRun run;
    const double still = run.play({play, {20, click("PauseButton")}}, 100).height("/Player");
    EXPECT_NEAR(run.play({play, {20, click("PauseButton")}, rise}, 100).height("/Player"), still,
                1e-4);
    // Without the pause the same key raises the creature in the sea.
    EXPECT_GT(run.play({play, rise}, 100).height("/Player"), still + 1.0);
}

TEST(MissionFlow, MissionOneIsWonWithTheStickAlone) {
    // The stick feeds "Horizontal" and "Vertical"; the script holds them as a thumb would. Sideways
    // turns the creature with the camera, forward swims where it looks: a turn to the diamond on
    // the left, the swim to it, a turn back across to the one on the right and the swim there.
    auto stick = [](float h, float v) {
        return std::vector<Json>{{{"axis", {{"name", "Horizontal"}, {"value", h}}}},
                                 {{"axis", {{"name", "Vertical"}, {"value", v}}}}};
    };
    std::vector<ScriptEvent> script = {{kPlay, click("PlayButton")}};
    for (const auto& [frame, h, v] : {std::tuple{10L, 1.0f, 0.0f},
                                      {32L, 0.0f, 1.0f},
                                      {182L, -1.0f, 0.0f},
                                      {235L, 0.0f, 1.0f},
                                      {525L, 0.0f, 0.0f}}) {
        for (Json& a : stick(h, v)) script.push_back({frame, a});
    }
    DeepwakeRun run;
    Report won = run.play(script, 700);
    EXPECT_EQ(won.tally("diamond"), 2);
    EXPECT_TRUE(won.active("/Windows/Success"));
    EXPECT_EQ(won.setting("Totalscore"), 900);
}

TEST(MissionFlow, TheReportCarriesTheTallies) {
    DeepwakeRun run;
    Report r = run.play({{kPlay, click("PlayButton")}}, kMissionStart);
    for (const char* name : {"human", "shark", "dolphin", "mermaid", "fish", "ship", "diamond"}) {
        EXPECT_EQ(r.tally(name), 0) << name;
    }
    EXPECT_FALSE(r.flag("Isdead"));
    EXPECT_FALSE(r.flag("playerdead"));
}

}  // namespace
}  // namespace e2e
