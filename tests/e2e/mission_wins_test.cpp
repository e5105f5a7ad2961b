// Whole-game runs that win the twelve missions one by one, each from a saved game at its level,
// by the fingers alone once the creature is carried to a group: the goal met by real bites,
// rammings and swallows, the success window three seconds later with the success bonus paid,
// and its button on to the next mission (after the twelfth, the first again, with the notice
// that all missions are complete).

#include <gtest/gtest.h>

#include <string>

#include "DeepwakeRun.h"
#include "MissionPlans.h"
#include "MissionPlay.h"

namespace e2e {
namespace {

constexpr int kBonus = 300;  // for every take, and for the win
constexpr char kSuccess[] = "/Windows/Success";

std::string missionText(int mission) {
    return "/HUD/MissionTexts/Mission" + std::to_string(mission);
}

// One test per mission, so they run side by side.
class MissionWins : public testing::TestWithParam<int> {};

TEST_P(MissionWins, TheMissionIsWonByFingersAndItsButtonStartsTheNext) {
    const MissionPlan& plan = missionPlans().at(static_cast<std::size_t>(GetParam() - 1));
    MissionPlay play(plan.mission);
    const WonPlay won = winPlan(play, plan);
    const long shown = won.shown;
    ASSERT_GT(shown, 0) << "no success window within fifteen seconds of the plan's end";
    keepPlay(plan.mission, won);

    const Report before = play.probe(shown - 8);
    EXPECT_FALSE(before.active(kSuccess));
    const Report success = play.probe(shown);
    for (const auto& [tally, count] : plan.goal) {
        if (plan.exactly) {
            EXPECT_EQ(success.tally(tally), count) << tally;
        } else {
            EXPECT_GE(success.tally(tally), count) << tally;
        }
    }
    EXPECT_GT(success.health("/Player"), 0) << "the creature came through its fights";
    EXPECT_GE(before.setting("Totalscore", 0), kBonus) << "the take bonuses";
    if (plan.exactly) {
        EXPECT_EQ(before.setting("Totalscore", 0), kBonus * plan.goal.front().second);
    }
    // The success bonus, beside the bonus of any take of the frames in between (an enemy of the
    // finale may die of its wounds as the window opens).
    long takesBetween = 0;
    for (const char* tally : {"human", "shark", "dolphin", "mermaid", "fish", "ship", "diamond"})
        takesBetween += success.tally(tally) - before.tally(tally);
    EXPECT_EQ(success.setting("Totalscore"),
              before.setting("Totalscore", 0) + kBonus * (1 + takesBetween))
        << "and the success bonus";
    EXPECT_EQ(success.setting("Level"), plan.mission) << "raised by the button alone";
    EXPECT_EQ(success.timeScale(), 0.0);

    play.at(shown + 1, click("NextMissionButton"));
    const Report after = play.play(shown + 6);
    const int next = plan.mission % 12 + 1;
    EXPECT_EQ(after.sceneName(), "mission");
    EXPECT_EQ(after.setting("Level"), plan.mission + 1);
    EXPECT_EQ(after.setting("Totalscore"), success.setting("Totalscore"));
    EXPECT_EQ(after.text(missionText(next)).rfind("Mission " + std::to_string(next) + ":", 0), 0u)
        << after.text(missionText(next));
    for (const auto& [tally, count] : plan.goal) EXPECT_EQ(after.tally(tally), 0) << tally;
    EXPECT_EQ(after.timeScale(), 1.0);
    EXPECT_EQ(after.logContains("All missions complete"), plan.mission == 12);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionWins, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Mission" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace e2e
