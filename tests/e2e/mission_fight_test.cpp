// Whole-game runs of a fight in the missions: the enemies hunt the creature now, and a creature
// that does not fight back dies and fails its mission.

#include <gtest/gtest.h>

#include "DeepwakeRun.h"
#include "PlayScript.h"
#include "SavedGame.h"

namespace e2e {
namespace {

Json axis(const char* name, float value) {
    return {{"axis", {{"name", name}, {"value", value}}}};
}

// From the menu into mission 5 (one shark to kill): the stick turns the creature towards the
// first shark, then swims it forward for as long as it takes to come within its sight, then lets
// go.
std::vector<ScriptEvent> swimToTheSharkAndWait() {
    return {{kPlay, click("PlayButton")},
            {10, axis("Horizontal", -1.0f)},
            {36, axis("Horizontal", 0.0f)},
            {36, axis("Vertical", 1.0f)},
            {166, axis("Vertical", 0.0f)}};
}

TEST(MissionFight, ACreatureThatSwimsToTheSharksAndDoesNotFightBackDiesAndFails) {
    DeepwakeRun run;
    saveGameAtMission(run.dataDir(), 5);

    Report hunted = run.play(swimToTheSharkAndWait(), 400);
    EXPECT_EQ(hunted.text("/HUD/MissionTexts/Mission5").rfind("Mission 5", 0), 0u);
    EXPECT_NE(hunted.followState("/Enemies/07_SharkA/Shark0"), "Idle") << "the shark hunts";
    const long bitten = hunted.health("/Player");
    EXPECT_GT(bitten, 0);
    EXPECT_LT(bitten, 250) << "its bites went home";
    EXPECT_FALSE(hunted.active("/Windows/Fail"));

    Report dead = run.play(swimToTheSharkAndWait(), 1600);
    EXPECT_EQ(dead.health("/Player"), 0);
    EXPECT_FALSE(dead.active("/Player")) << "the dead creature leaves its carcass";
    EXPECT_TRUE(dead.exists("/PlayerCarcass"));
    EXPECT_TRUE(dead.active("/Windows/Fail"));
    EXPECT_FALSE(dead.active("/HUD"));
    EXPECT_EQ(dead.timeScale(), 0.0);
    EXPECT_FALSE(dead.flag("playerdead")) << "consumed by the mission controller";
    EXPECT_EQ(dead.tally("shark"), 0);
    EXPECT_EQ(dead.setting("Level"), 5) << "the same mission again on retry";
}

TEST(MissionFight, ACreatureThatDoesNotFightAmongTheEnemiesOfMissionTenDies) {
    DeepwakeRun run;
    saveGameAtMission(run.dataDir(), 10);
    Report dead = run.play(swimToTheSharkAndWait(), 1600);
    EXPECT_EQ(dead.health("/Player"), 0);
    EXPECT_TRUE(dead.active("/Windows/Fail"));
    EXPECT_EQ(dead.timeScale(), 0.0);
    EXPECT_EQ(dead.tally("shark") + dead.tally("dolphin"), 0) << "nothing was bitten to death";
    EXPECT_EQ(dead.setting("Level"), 10);
}

// Left alone in a late mission among its sharks and dolphins, the creature outlives the clock: the
// fail window opens when the time runs out and not before. Quarter-second frames make mission 8's
// three minutes 720 frames (kept short: under the sanitizers every simulated second counts).
TEST(MissionFight, MissionEightLeftAloneRunsOutOfTimeIntoTheFailWindow) {
    const std::vector<std::string> quarterFrames = {"--frame-dt", "0.25"};
    const std::vector<ScriptEvent> script = {{kPlay, click("PlayButton")}};
    constexpr long kStart = kPlay + 2;
    DeepwakeRun early, late;
    saveGameAtMission(early.dataDir(), 8);
    saveGameAtMission(late.dataDir(), 8);
    Report running = early.play(script, kStart + 4 * 175, quarterFrames);
    EXPECT_FALSE(running.active("/Windows/Fail")) << running.text("/HUD/TimeText");
    Report out = late.play(script, kStart + 4 * 181, quarterFrames);
    EXPECT_TRUE(out.active("/Windows/Fail"));
    EXPECT_GT(out.health("/Player"), 0) << "the clock ended it, not the enemies";
    EXPECT_EQ(out.timeScale(), 0.0);
    EXPECT_EQ(out.setting("Level"), 8);
}

TEST(MissionFight, TheMissionSpawnsTheCreatureWithOneCameraFollowingIt) {
    DeepwakeRun run;
    Report r = run.play({{kPlay, click("PlayButton")}}, 20);
    EXPECT_TRUE(r.active("/Player"));
    EXPECT_EQ(r.health("/Player"), 250);
    EXPECT_EQ(r.followState("/Player"), "<none>");
    const auto at = r.position("/Player");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.0, 0.2);
    EXPECT_NEAR(at[2], 10.0, 0.2);
    // Exactly one camera follows the creature.
    int cameras = 0;
    for (const Json& o : r.json().at("objects")) {
        if (o.value("tag", "") == "MainCamera" && o.value("active", false)) ++cameras;
    }
    EXPECT_EQ(cameras, 1);
    EXPECT_FALSE(r.logContains("Click finds no object"));
}

}  // namespace
}  // namespace e2e
