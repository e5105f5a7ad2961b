// Whole-game runs of the missions with ships: mission 3 won by ramming "Ship0" twice, normal play
// from the first mission on past the third, and the ships of missions 6, 9 and 11 sunk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeepwakeRun.h"
#include "MissionPlay.h"
#include "PlayScript.h"

namespace e2e {
namespace {

constexpr char kShip0[] = "/Enemies/01_ShipA/Ship0";

TEST(MissionShips, MissionThreeIsWonByRammingShipZeroTwice) {
    MissionPlay once(3);
    once.ram(30, "Ship0", "ShipSpot0");
    Report burning = once.play(80);
    EXPECT_EQ(burning.text("/HUD/MissionTexts/Mission3"),
              "Mission 3: Ram the ship on the open sea until it sinks.");
    EXPECT_TRUE(burning.active(kShip0));
    EXPECT_TRUE(burning.active(std::string(kShip0) + "/Fire")) << "the first ramming lit it";
    EXPECT_EQ(burning.tally("ship"), 0);
    EXPECT_EQ(burning.setting("Totalscore", 0), 0) << "no take yet";

    // The second ramming, in frame 70, sinks it; the success window opens three seconds later.
    MissionPlay sinking(3), won(3);
    sinking.sink(30, "Ship0", "ShipSpot0");
    won.sink(30, "Ship0", "ShipSpot0");
    Report sunk = sinking.play(70 + 170);
    EXPECT_FALSE(sunk.exists(kShip0));
    EXPECT_TRUE(sunk.exists("/ShipRagdol")) << "its wreck goes down";
    EXPECT_EQ(sunk.tally("ship"), 1);
    EXPECT_EQ(sunk.setting("Totalscore"), 300) << "the take bonus";
    EXPECT_FALSE(sunk.active("/Windows/Success"));

    Report success = won.play(70 + 200);
    EXPECT_TRUE(success.active("/Windows/Success"));
    EXPECT_EQ(success.tally("ship"), 1);
    EXPECT_EQ(success.setting("Totalscore"), 600) << "and the success bonus";
    EXPECT_EQ(success.timeScale(), 0.0);
}

// The mission's sea surface (its floor at 19, where the creature's lowering stops).
constexpr double kSeaLevel = 23.0;

TEST(MissionShips, TheShipsSailTheirRoutes) {
    Report start = MissionPlay(9).play(6);
    Report later = MissionPlay(9).play(6 + 300);
    for (const char* path :
         {"/Enemies/01_ShipA/Ship0", "/Enemies/09_ShipB/Ship1", "/Enemies/10_ShipC/Ship2"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(later.active(path));
        const std::vector<double> a = start.position(path), b = later.position(path);
        ASSERT_EQ(a.size(), 3u);
        ASSERT_EQ(b.size(), 3u);
        const double dx = b[0] - a[0], dz = b[2] - a[2];
        EXPECT_GT(dx * dx + dz * dz, 10.0 * 10.0) << "five seconds under way";
        EXPECT_NEAR(b[1], kSeaLevel + 0.4, 0.3) << "afloat";
    }
}

TEST(MissionShips, NormalPlayGoesOnPastMissionThree) {
    DeepwakeRun run;
    const std::vector<ScriptEvent> script = {
        {kPlay, click("PlayButton")},
        // Mission 1: both diamonds; the success window opens about frame 206.
        {10, teleport("Player", "Diamond0")},
        {25, teleport("Player", "Diamond1")},
        {240, click("NextMissionButton")},
        // Mission 2: two people from the beach.
        {260, teleport("Player", "Human0")},
        {275, teleport("Player", "Human1")},
        {490, click("NextMissionButton")},
        // Mission 3: the ship rammed twice.
        {520, teleport("Player", "ShipSpot0")},
        {530, teleport("Player", "Ship0")},
        {540, teleport("Player", "ShipSpot0")},
        {560, teleport("Player", "Ship0")},
        {780, click("NextMissionButton")},
    };
    // Offline, so no interstitial comes up over the next missions to be closed first.
    Report r = run.play(script, 790, {"--offline"});
    EXPECT_EQ(r.sceneName(), "mission");
    EXPECT_EQ(r.setting("Level"), 4);
    EXPECT_EQ(r.text("/HUD/MissionTexts/Mission4"),
              "Mission 4: Kill a shark and swallow two fish.");
    EXPECT_EQ(r.setting("Totalscore"), 3 * 600 + 300 + 300) << "five takes and three wins";
}

// Missions 6, 9 and 11 need their ships sunk, and kills as well: the sinking counts towards the
// goal, and the mission goes on until the kills are made too.
TEST(MissionShips, TheShipsOfMissionsSixNineAndElevenSink) {
    struct Case {
        int mission;
        std::vector<std::pair<std::string, std::string>> ships;  // ship, spot
    };
    const Case cases[] = {
        {6, {{"Ship0", "ShipSpot0"}}},
        {9, {{"Ship1", "ShipSpot1"}, {"Ship2", "ShipSpot2"}}},
        {11, {{"Ship0", "ShipSpot0"}, {"Ship2", "ShipSpot2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        MissionPlay mission(c.mission);
        long frame = 30;
        for (const auto& [ship, spot] : c.ships) {
            mission.sink(frame, ship, spot);
            frame += 60;
        }
        Report r = mission.play(frame + 240);
        EXPECT_EQ(r.tally("ship"), static_cast<long>(c.ships.size()));
        EXPECT_EQ(r.setting("Totalscore"), 300L * static_cast<long>(c.ships.size()));
        EXPECT_FALSE(r.active("/Windows/Success")) << "the kills are still to make";
        EXPECT_EQ(r.timeScale(), 1.0);
    }
}

}  // namespace
}  // namespace e2e
