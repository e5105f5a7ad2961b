// The mission controller: mission start, the level clock, the goal table, the take bonus and
// the player's death.

#include <set>

#include "MissionScene.h"

namespace {

using Mission = MissionScene;

// --- Mission start -----------------------------------------------------------------------------

TEST_F(Mission, FirstStartOfAFreshInstallPlaysMissionOneAndRecordsTheStart) {
    // Nothing is stored beforehand, so the start itself has to write both settings. StartLevel
    // becomes 2, the value that later starts read back.
    gameplay& g = startMission();
    EXPECT_EQ(g.Currentlevel, 1);
    EXPECT_EQ(settings().getInt("Level"), 1);
    EXPECT_EQ(settings().getInt("StartLevel"), 2);
    EXPECT_TRUE(shown("Mission1"));
    EXPECT_TRUE(shown("Diamond0"));
    EXPECT_TRUE(shown("Diamond1"));
    EXPECT_EQ(text("ScoreText"), "0");
}

TEST_F(Mission, LaterStartsPlayTheStoredLevelAndShowItsTextOnly) {
    storedLevel(7, 4200);
    gameplay& g = startMission();
    EXPECT_EQ(g.Currentlevel, 7);
    EXPECT_EQ(g.startlevel, 2);
    EXPECT_EQ(settings().getInt("Level"), 7);
    // All twelve texts are checked, so one left showing from another mission is caught as well as
    // a missing one.
    for (int m = 1; m <= gameplay::kMissionCount; ++m) {
        EXPECT_EQ(shown(("Mission" + std::to_string(m)).c_str()), m == 7) << "mission text " << m;
    }
    EXPECT_FALSE(shown("Diamond0"));
    EXPECT_EQ(text("ScoreText"), "4200");
    EXPECT_FALSE(shown("Success"));
    EXPECT_FALSE(shown("Fail"));
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(shown("Map"));
    EXPECT_TRUE(shown("SceneCam"));
}

// Isdead is raised before the start on purpose. Because the start leaves it alone, the first frame
// pays one take bonus on a score of zero.
TEST_F(Mission, StartZeroesTheCountersButLeavesTheFlags) {
    gameplay::human = 4;
    gameplay::ship = 2;
    gameplay::diamond = 1;
    gameplay::Isdead = true;
    startMission();
    EXPECT_EQ(gameplay::human, 0);
    EXPECT_EQ(gameplay::ship, 0);
    EXPECT_EQ(gameplay::diamond, 0);
    // The first frame's step paid the pending take bonus and cleared the flag.
    EXPECT_FALSE(gameplay::Isdead);
    EXPECT_EQ(settings().getInt("Totalscore"), gameplay::kTakeBonus);
}

// The entries listed must be active and all others inactive.
struct SetupCase {
    int mission;
    std::set<int> active;
};

TEST_F(Mission, EachMissionActivatesItsRowOfTheSetupTable) {
    std::set<int> all, allButFirst;
    for (int e = 0; e < kEnemies; ++e) {
        all.insert(e);
        if (e > 0) allButFirst.insert(e);
    }
    const SetupCase cases[] = {
        {1, {2, 3}},
        {2, {0, 2, 3, 4, 5, 6}},
        {3, {0, 1, 2, 3, 4, 7, 8}},
        {4, {0, 2, 3, 4, 7, 8, 11, 12, 13}},
        {5, {0, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15}},
        {6, {0, 1, 7, 8, 11, 12, 13, 14, 15, 16, 17}},
        {7, {0, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17}},
        {8, {0, 7, 8, 11, 12, 13, 14, 15, 16, 17}},
        {9, allButFirst},
        {10, all},
        {11, all},
        {12, all},
    };
    for (const SetupCase& c : cases) {
        // Each case stores its level and starts anew, so the entries are compared after a fresh
        // start and not after the previous mission's.
        storedLevel(c.mission);
        startMission();
        for (int e = 0; e < kEnemies; ++e) {
            EXPECT_EQ(shown(("Enemy" + std::to_string(e)).c_str()), c.active.count(e) == 1)
                << "mission " << c.mission << ", entry " << e;
        }
        EXPECT_EQ(shown("Diamond0"), c.mission == 1) << "mission " << c.mission;
    }
}

// Levels count on without end while missions repeat every twelve: 12 stays 12, 13 becomes 1, and
// 26 is two rounds and 2 more. Zero and negative levels fall back to mission 1.
TEST_F(Mission, PastTheTwelfthMissionTheRoundStartsAgain) {
    EXPECT_EQ(gameplay::missionOfLevel(1), 1);
    EXPECT_EQ(gameplay::missionOfLevel(12), 12);
    EXPECT_EQ(gameplay::missionOfLevel(13), 1);
    EXPECT_EQ(gameplay::missionOfLevel(26), 2);
    EXPECT_EQ(gameplay::missionOfLevel(0), 1);
    EXPECT_EQ(gameplay::missionOfLevel(-5), 1);

    storedLevel(13);
    gameplay& g = startMission();
    EXPECT_EQ(g.Currentlevel, 1);
    // The stored level stays at 13; only the mission played is wrapped.
    EXPECT_EQ(settings().getInt("Level"), 13);
    EXPECT_TRUE(shown("Mission1"));
    EXPECT_TRUE(shown("Diamond0"));
}

// --- The level clock ---------------------------------------------------------------------------

struct ClockCase {
    float seconds;
    const char* text;
};

// The hour part appears from 3600 s on: 3599 is still "59:59", and the next second is "01:00:00".
TEST_F(Mission, ClockTextFormatsMinutesSecondsAndHours) {
    gameplay& g = startMission();
    const ClockCase cases[] = {
        {0, "00:00"},       {9, "00:09"},        {59, "00:59"},   {60, "01:00"},
        {75, "01:15"},      {600, "10:00"},      {3599, "59:59"}, {3600, "01:00:00"},
        {3725, "01:02:05"}, {36000, "10:00:00"},
    };
    for (const ClockCase& c : cases) EXPECT_EQ(g.convertToHHMMSS(c.seconds), c.text) << c.seconds;
}

// Only values below 10 are padded. Longer numbers such as 123 are kept whole, not cut to two
// digits.
TEST_F(Mission, DoubleDigitFormatPadsSingleDigits) {
    EXPECT_EQ(gameplay::doubleDigitFormat(0), "00");
    EXPECT_EQ(gameplay::doubleDigitFormat(7), "07");
    EXPECT_EQ(gameplay::doubleDigitFormat(9), "09");
    EXPECT_EQ(gameplay::doubleDigitFormat(10), "10");
    EXPECT_EQ(gameplay::doubleDigitFormat(123), "123");
}

TEST_F(Mission, ClockShowsTheSecondsLeftAsOfThePreviousFrameAndFailsUnderOneSecond) {
    limits[0] = 90.0f;
    gameplay& g = startMission();
    EXPECT_EQ(text("TimeText"), "00:00");  // the first frame: nothing counted yet
    frames(1);
    // Two frames in, 90 - 2/32 leaves 89.94 s, which is cut to 89 and reads 01:29. Another 32
    // frames bring it to 88.94 and so to 88.
    EXPECT_EQ(text("TimeText"), "01:29");
    advance(1.0f);
    EXPECT_EQ(text("TimeText"), "01:28");
    EXPECT_EQ(g.time, 88);

    // Frames of 1/32 s: 90 - 2848/32 = 1.0 exactly, the next frame leaves less than a second.
    frames(2848 - 2 - 32);
    // The 2 and 32 frames already played were subtracted, so exactly 2848 have run by now. One
    // whole second left is still enough to go on.
    EXPECT_FALSE(shown("Fail"));
    EXPECT_EQ(g.time, 1);
    frames(1);
    EXPECT_TRUE(shown("Fail"));
    EXPECT_EQ(text("TimeText"), "00:00");
    EXPECT_EQ(g.time, 0);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(shown("Map"));
    EXPECT_FALSE(shown("cfpp"));
    EXPECT_FALSE(shown("AllCanvases"));

    // The clock stands still with the world.
    frames(10);
    EXPECT_EQ(text("TimeText"), "00:00");
    // The frame that failed the mission took off the last 1/32 s. The ten after it took nothing,
    // because the time scale is 0.
    EXPECT_FLOAT_EQ(g.totalTime[0], 1.0f - kDt);
}

TEST_F(Mission, AMissionWithoutAClockEntryNeverTimesOut) {
    // Mission 5 would read index 4, which three entries do not have. The controller logs this and
    // plays on without a limit.
    limits.resize(3);
    storedLevel(5);
    startMission();
    advance(5.0f);
    EXPECT_FALSE(shown("Fail"));
    EXPECT_TRUE(dw::Log::contains("Mission 5 has no time limit"));
}

// --- The goal table ----------------------------------------------------------------------------

struct Tallies {
    // Tallies not named in a case are zero, and apply() writes all seven, so no count is carried
    // over from the case before.
    int human = 0, shark = 0, dolphin = 0, mermaid = 0, fish = 0, ship = 0, diamond = 0;
    void apply() const {
        gameplay::human = human;
        gameplay::shark = shark;
        gameplay::dolphin = dolphin;
        gameplay::mermaid = mermaid;
        gameplay::fish = fish;
        gameplay::ship = ship;
        gameplay::diamond = diamond;
    }
};

struct GoalCase {
    int mission;
    Tallies tallies;
    bool met;
};

// Missions 1 to 3 compare for equality, the later ones for at least the count. goalMet() takes a
// mission and not a level: 13 is not wrapped to 1 here, as missionOfLevel() would do, but has no
// goal.
TEST_F(Mission, GoalTableCases) {
    const GoalCase cases[] = {
        // Exactly: the count, neither less nor more.
        {1, {.diamond = 2}, true},
        {1, {.diamond = 1}, false},
        {1, {.diamond = 3}, false},
        {2, {.human = 2}, true},
        {2, {.human = 3}, false},
        {3, {.ship = 1}, true},
        {3, {.ship = 2}, false},
        // At least: the count or more, every condition of the row.
        {4, {.shark = 1, .fish = 2}, true},
        {4, {.shark = 3, .fish = 5}, true},
        {4, {.shark = 1, .fish = 1}, false},
        {4, {.fish = 9}, false},
        {5, {.shark = 1}, true},
        {5, {.mermaid = 5}, false},
        {6, {.dolphin = 1, .ship = 1}, true},
        {6, {.dolphin = 1}, false},
        {7, {.human = 3}, true},
        {7, {.human = 4}, true},
        {7, {.human = 2}, false},
        {8, {.fish = 3}, true},
        {8, {.fish = 2}, false},
        {9, {.shark = 2, .ship = 2}, true},
        {9, {.shark = 2, .ship = 1}, false},
        {10, {.shark = 2, .dolphin = 2}, true},
        {10, {.shark = 1, .dolphin = 2}, false},
        {11, {.shark = 2, .dolphin = 2, .ship = 2}, true},
        {11, {.shark = 2, .dolphin = 2, .ship = 1}, false},
        {12, {.shark = 2, .fish = 2}, true},
        {12, {.shark = 2, .fish = 1}, false},
        // No mission, no goal; mermaids count for none.
        {0, {.diamond = 2}, false},
        {13, {.diamond = 2}, false},
    };
    for (const GoalCase& c : cases) {
        c.tallies.apply();
        EXPECT_EQ(gameplay::goalMet(c.mission), c.met) << "mission " << c.mission;
    }
}

// The tally goes from 1 to 3 between two frames, so no frame sees the exact 2 that mission 1 asks
// for. Five seconds is more than the success wait, and j at 0 shows that the wait never began.
TEST_F(Mission, ATallyThatPassesTheExactCountInOneFrameNeverWinsMissionOne) {
    startMission();
    gameplay::diamond = 1;
    frames(1);
    gameplay::diamond = 3;
    advance(5.0f);
    EXPECT_EQ(controller().j, 0);
    EXPECT_FALSE(shown("Success"));
}

// --- Take bonus and the player's death ---------------------------------------------------------

TEST_F(Mission, TwoTakesInOneFrameEarnOneBonus) {
    // The bonus hangs on the flag, not on the tally: two people taken in one frame raise it once,
    // so 1000 becomes 1300 and not 1600.
    storedLevel(7, 1000);
    startMission();
    gameplay::human += 2;
    gameplay::Isdead = true;
    frames(1);
    EXPECT_EQ(settings().getInt("Totalscore"), 1300);
    EXPECT_EQ(text("ScoreText"), "1300");
    EXPECT_FALSE(gameplay::Isdead);

    // The third person also meets mission 7's goal, but the success bonus waits three seconds, so
    // this frame adds only the take bonus.
    gameplay::human += 1;
    gameplay::Isdead = true;
    frames(1);
    EXPECT_EQ(settings().getInt("Totalscore"), 1600);
}

// 2147483600 plus the bonus of 300 would pass the largest int by 253, so the score is held at
// 2147483647. A second take checks that it stays there.
TEST_F(Mission, TheTakeBonusStopsAtTheLargestScoreInsteadOfWrapping) {
    storedLevel(7, 2147483600);
    startMission();
    gameplay::Isdead = true;
    frames(1);
    EXPECT_EQ(settings().getInt("Totalscore"), 2147483647);
    EXPECT_EQ(text("ScoreText"), "2147483647");
    gameplay::Isdead = true;
    frames(1);
    EXPECT_EQ(settings().getInt("Totalscore"), 2147483647);
}

TEST_F(Mission, TheScoreDisplayFollowsTheStoredScoreEveryFrame) {
    startMission();
    // Written past the controller, which has to read the stored score again each frame instead of
    // trusting its own copy.
    settings().setInt("Totalscore", 777);
    frames(1);
    EXPECT_EQ(text("ScoreText"), "777");
    EXPECT_EQ(controller().TotalScore, 777);
}

TEST_F(Mission, ThePlayersDeathOpensTheFailWindowInTheNextStep) {
    storedLevel(4);
    startMission();
    gameplay::playerdead = true;
    frames(1);
    EXPECT_TRUE(shown("Fail"));
    // The step that opens the window also clears the flag, so one death is handled once.
    EXPECT_FALSE(gameplay::playerdead);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(shown("AllCanvases"));
}

// Two diamonds meet the goal of mission 1 and start the three-second wait. The death comes about
// one second into it, and the fail window must win.
TEST_F(Mission, ThePlayersDeathDuringTheSuccessWaitFailsTheMission) {
    startMission();
    gameplay::diamond = 2;
    frames(1);
    advance(1.0f);
    gameplay::playerdead = true;
    frames(1);
    EXPECT_TRUE(shown("Fail"));
    advance(10.0f);  // the wait is halted with the world
    EXPECT_FALSE(shown("Success"));
}

}  // namespace
