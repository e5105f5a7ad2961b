// Whole-game runs that win the missions one by one, each from a saved game at its level: the
// creature carried to the mission's targets by their names, the success window three seconds
// after the goal is met with the take and success bonuses paid, and its button on to the next
// mission.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "DeepwakeRun.h"
#include "MissionPlay.h"

namespace e2e {
namespace {

constexpr int kBonus = 300;  // for every take, and for the win

struct Win {
    int mission;
    std::function<void(MissionPlay&)> play;  // the takes, from frame 30 on
    const char* tally;
    long takes;  // of the goal's tally; each paid a take bonus
    const char* nextText;
};

const Win kWins[] = {
    {1, [](MissionPlay& m) { m.take(30, "Diamond0").take(45, "Diamond1"); }, "diamond", 2,
     "Mission 2: Snatch two people from the beach."},
    {2, [](MissionPlay& m) { m.take(30, "Human0").take(45, "Human1"); }, "human", 2,
     "Mission 3: Ram the ship on the open sea until it sinks."},
    {3, [](MissionPlay& m) { m.sink(30, "Ship0", "ShipSpot0"); }, "ship", 1,
     "Mission 4: Kill a shark and swallow two fish."},
};

// One test per mission, so they run side by side.
class MissionWins : public testing::TestWithParam<Win> {};

TEST_P(MissionWins, TheMissionIsWonAndItsButtonStartsTheNext) {
    const Win& w = GetParam();
    // Three launches of the same play, each on a fresh saved game: before the success window,
    // with it, and past its button.
    MissionPlay waiting(w.mission), won(w.mission), next(w.mission);
    for (MissionPlay* m : {&waiting, &won, &next}) w.play(*m);
    const long goalMet = won.lastFrame();
    Report before = waiting.play(goalMet + 150);
    EXPECT_EQ(before.tally(w.tally), w.takes);
    EXPECT_FALSE(before.active("/Windows/Success")) << "the three seconds are not over";
    EXPECT_EQ(before.setting("Totalscore"), kBonus * w.takes);

    Report success = won.play(goalMet + MissionPlay::kSuccessFrames);
    EXPECT_TRUE(success.active("/Windows/Success"));
    EXPECT_EQ(success.tally(w.tally), w.takes);
    EXPECT_EQ(success.setting("Totalscore"), kBonus * (w.takes + 1));
    EXPECT_EQ(success.setting("Level"), w.mission) << "raised by the button alone";
    EXPECT_EQ(success.timeScale(), 0.0);

    next.at(goalMet + MissionPlay::kSuccessFrames, click("NextMissionButton"));
    Report after = next.play(goalMet + MissionPlay::kSuccessFrames + 5);
    EXPECT_EQ(after.sceneName(), "mission");
    EXPECT_EQ(after.setting("Level"), w.mission + 1);
    EXPECT_EQ(after.setting("Totalscore"), kBonus * (w.takes + 1));
    EXPECT_EQ(after.text("/HUD/MissionTexts/Mission" + std::to_string(w.mission + 1)), w.nextText);
    EXPECT_EQ(after.tally(w.tally), 0);
    EXPECT_EQ(after.timeScale(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionWins, testing::ValuesIn(kWins),
                         [](const testing::TestParamInfo<Win>& info) {
                             return "Mission" + std::to_string(info.param.mission);
                         });

}  // namespace
}  // namespace e2e
