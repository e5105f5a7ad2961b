// The HUD's counter of the running mission's goal.

#include "game/mission/MissionProgress.h"

#include "MissionScene.h"

namespace {

using Progress = MissionScene;

// Mission 9 wants two ships and two sharks. Its counter lists those two alone, so the four fish
// change nothing, and the unusual separator shows that the field is used.
TEST_F(Progress, CountsWhatTheRunningMissionWantsAsItIsTaken) {
    storedLevel(9);
    gameplay& g = startMission();
    auto& progress = rt.createObject("Progress").addComponent<MissionProgress>();
    progress.mission = g;
    progress.text = rt.createObject("Counter").addComponent<dw::Text>();
    progress.separator = " | ";
    frames(1);
    EXPECT_EQ(text("Counter"), "Ships 0/2 | Sharks 0/2");
    gameplay::ship = 1;
    gameplay::fish = 4;  // not part of this goal
    frames(1);
    EXPECT_EQ(text("Counter"), "Ships 1/2 | Sharks 0/2");
}

// No runtime is needed, as progressOf() works from the static tallies. They are reset before and
// after, or the one diamond would carry over into later tests. Missions 0 and 13 give an empty
// text.
TEST(MissionProgressText, OneCountPerConditionOfEachMission) {
    gameplay::resetTallies();
    gameplay::diamond = 1;
    const std::pair<int, const char*> cases[] = {
        {1, "Diamonds 1/2"},
        {3, "Ships 0/1"},
        {4, "Sharks 0/1, Fish 0/2"},
        {11, "Dolphins 0/2, Ships 0/2, Sharks 0/2"},
        {0, ""},
        {13, ""},
    };
    for (const auto& [mission, expected] : cases)
        EXPECT_EQ(MissionProgress::progressOf(mission, ", "), expected) << mission;
    gameplay::resetTallies();
}

}  // namespace
