// Whole-game runs of the sandbox's enemies and its teleporter: the hunting shark comes for the
// creature and bites it, the passive dolphin keeps to itself until it is bitten and then fights
// back, and the teleporter carries the creature to the reef and back.

#include <gtest/gtest.h>

#include <cmath>

#include "DeepwakeRun.h"
#include "PlayScript.h"

namespace e2e {
namespace {

// NaN when either object is missing, which fails every comparison.
double distance(const Report& r, const std::string& a, const std::string& b) {
    const auto p = r.position(a);
    const auto q = r.position(b);
    if (p.size() != 3 || q.size() != 3) return std::nan("");
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(SandboxEnemies, TheHuntingSharkReachesTheCreatureAndItsBitesHurt) {
    Report start = playSandbox({}, 2);
    EXPECT_NEAR(distance(start, "/Hunters/HuntingShark", "/Player"), 12.0, 1.0);
    EXPECT_EQ(start.health("/Player"), 250);

    Report bitten = playSandbox({}, 300);
    EXPECT_LT(distance(bitten, "/Hunters/HuntingShark", "/Player"), 4.0);
    EXPECT_LT(bitten.health("/Player"), 250);
    EXPECT_GT(bitten.health("/Player"), 0);
    EXPECT_EQ(bitten.followState("/Hunters/HuntingShark"), "Pausing") << "at the creature";
    EXPECT_EQ(bitten.health("/Hunters/HuntingShark"), 150) << "it was never bitten back";
}

TEST(SandboxEnemies, ThePassiveDolphinKeepsAwayUntilBittenThenHunts) {
    Report left = playSandbox({}, 360);
    EXPECT_EQ(left.followState("/Hunters/PassiveDolphin"), "Idle");
    EXPECT_EQ(left.health("/Hunters/PassiveDolphin"), 120);
    EXPECT_GT(distance(left, "/Hunters/PassiveDolphin", "/Player"), 6.0);

    // Bitten from in front of its start, it turns on the creature and keeps after it.
    const std::vector<ScriptEvent> bite = {{kSandboxMoved, teleport("Player", "DolphinBiteSpot")},
                                           {kSandboxMoved + 2, {{"button_down", "Fire2"}}},
                                           {kSandboxMoved + 30, {{"button_up", "Fire2"}}}};
    Report angry = playSandbox(bite, 240);
    EXPECT_LT(angry.health("/Hunters/PassiveDolphin"), 120);
    EXPECT_NE(angry.followState("/Hunters/PassiveDolphin"), "Idle");
    EXPECT_LT(distance(angry, "/Hunters/PassiveDolphin", "/Player"), 4.0);
}

TEST(SandboxEnemies, TheTeleporterCarriesTheCreatureToTheReefAndBack) {
    DeepwakeRun run;
    Report reef = run.play({{kSandboxMoved, teleport("Player", "Teleporter")}}, kSandboxMoved + 10,
                           {"--scene", "sandbox"});
    EXPECT_EQ(reef.sceneName(), "Level1");
    EXPECT_TRUE(reef.active("/Player"));
    const auto at = reef.position("/Player");
    const auto spawn = reef.position("/PlayerSpawn1");
    ASSERT_EQ(at.size(), 3u);
    ASSERT_EQ(spawn.size(), 3u);
    EXPECT_NEAR(at[0], spawn[0], 0.1);
    EXPECT_NEAR(at[2], spawn[2], 0.1);
    int cameras = 0;
    for (const Json& o : reef.json().at("objects")) {
        if (o.value("tag", "") == "MainCamera") ++cameras;
    }
    EXPECT_EQ(cameras, 1) << "only the creature's own camera";

    Report back = run.play({{kSandboxMoved, teleport("Player", "Teleporter")},
                            {kSandboxMoved + 20, teleport("Player", "Teleporter")}},
                           kSandboxMoved + 30, {"--scene", "sandbox"});
    EXPECT_EQ(back.sceneName(), "sandbox");
    const auto home = back.position("/Player");
    const auto fromReef = back.position("/Spots/FromReef");
    ASSERT_EQ(home.size(), 3u);
    ASSERT_EQ(fromReef.size(), 3u);
    EXPECT_NEAR(home[0], fromReef[0], 0.1);
    EXPECT_NEAR(home[2], fromReef[2], 0.1);
}

}  // namespace
}  // namespace e2e
