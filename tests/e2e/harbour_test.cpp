// Whole-game runs of the harbour (`deepwake --scene harbour`): the player's ship sails forward on
// the up arrow and turns on the arrows, its right volley is named in the log and breaks the raft
// off its starboard side, the touch buttons sail and fire as the keys do, and the harbour is
// reached from the main menu and left by its menu button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeepwakeRun.h"

namespace e2e {
namespace {

// Each test scripts key, pointer or click events by frame number, runs the game to a chosen last
// frame and judges the report of that end state: positions, objects and log lines. Input starts at
// kStart, and run lengths are counted from it, with 60 frames to the second. The ship starts near
// x 0 and z 0, with ahead as +Z and starboard as +X, which is what the position thresholds rest
// on.
constexpr long kStart = 5;
constexpr int kUpArrow = 273;
constexpr int kRightArrow = 275;
constexpr int kC = 99;
constexpr char kShip[] = "/PlayerShip";

Json keyDown(int code) {
    return {{"key_down", code}};
}
Json keyUp(int code) {
    return {{"key_up", code}};
}
Json pointerDown(const std::string& object) {
    return {{"pointer_down", object}};
}

// A new DeepwakeRun for every call, so no test sees what an earlier one saved.
Report harbour(const std::vector<ScriptEvent>& events, long frames) {
    DeepwakeRun run;
    return run.play(events, frames, {"--scene", "harbour"});
}

bool logHas(const Report& r, const std::string& prefix) {
    for (const Json& line : r.json().at("log")) {
        // rfind from position 0 can match only at the start of the line, so "rn_" finds "rn_spawn"
        // but not a line with "rn_" further in. Entries that are not strings are skipped.
        if (line.is_string() && line.get<std::string>().rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST(HarbourRun, TheShipLiesAfloatUntilSailed) {
    Report r = harbour({}, kStart + 180);
    EXPECT_EQ(r.sceneName(), "harbour");
    const std::vector<double> p = r.position(kShip);
    // The size check must stop the test here, because the lines below index all three coordinates.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 0.0, 0.05);
    EXPECT_NEAR(p[2], 0.0, 0.05);
    EXPECT_NEAR(p[1], 0.5, 0.2) << "afloat";
    // With no input, neither side may have fired.
    EXPECT_FALSE(logHas(r, "rn_"));
    EXPECT_FALSE(logHas(r, "ln_"));
}

TEST(HarbourRun, HoldingTheUpArrowForThreeSecondsSailsTheShipForward) {
    // The key is never released, so it stays down to the last frame.
    Report r = harbour({{kStart, keyDown(kUpArrow)}}, kStart + 180);
    const std::vector<double> p = r.position(kShip);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_GT(p[2], 5.0) << "ahead is +Z";
    EXPECT_NEAR(p[0], 0.0, 0.5);
    EXPECT_NEAR(p[1], 0.5, 0.3) << "still afloat";
}

TEST(HarbourRun, TheArrowsTurnTheShipUnderWay) {
    // The right arrow joins after one second under way, with the up arrow still held, and both
    // last the remaining 300 frames. Sailing straight keeps x within 0.5, so x above 3 can only
    // come from the turn.
    Report r =
        harbour({{kStart, keyDown(kUpArrow)}, {kStart + 60, keyDown(kRightArrow)}}, kStart + 360);
    const std::vector<double> p = r.position(kShip);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_GT(p[0], 3.0) << "it turned to the right";
}

TEST(HarbourRun, HoldingCFiresARightVolleyTheLogNames) {
    // The run ends five frames after the key is let go, while a ball is still in flight to be
    // found in the report.
    Report r = harbour({{kStart, keyDown(kC)}, {kStart + 40, keyUp(kC)}}, kStart + 45);
    EXPECT_TRUE(logHas(r, "rn_spawn"));
    EXPECT_FALSE(logHas(r, "ln_"));
    EXPECT_FALSE(logHas(r, "fn_"));
    bool starboard = false;
    for (const Json& o : r.json().at("objects")) {
        // Several balls can share this path, so the loop looks at all of them and one beyond x 2
        // is enough.
        if (o.value("path", "") == "/Cannonball")
            starboard = starboard || o.at("position").at(0).get<double>() > 2.0;
    }
    EXPECT_TRUE(starboard) << "a cannonball flies out to the right";
}

TEST(HarbourRun, TheRightVolleyBreaksTheRaftOffTheStarboardSide) {
    Report r = harbour({{kStart, keyDown(kC)}}, kStart + 200);
    // A path that never existed would pass this too; the debris on the next line shows that the
    // raft was there and broke.
    EXPECT_FALSE(r.exists("/Targets/Raft0"));
    EXPECT_TRUE(r.exists("/RaftDebris"));
    EXPECT_TRUE(r.exists("/Targets/Buoy0")) << "on the other side";
    EXPECT_TRUE(r.exists("/Targets/Raft1"));
}

TEST(HarbourRun, TheTouchButtonsSailAndFireAsTheKeysDo) {
    // Neither pointer is lifted, so both buttons stay pressed at once. The 180 frames and the
    // distance of 5 match the up arrow's test.
    Report r =
        harbour({{kStart, pointerDown("ThrustButton")}, {kStart, pointerDown("RightVolley")}},
                kStart + 180);
    const std::vector<double> p = r.position(kShip);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_GT(p[2], 5.0);
    EXPECT_TRUE(logHas(r, "rn_spawn"));
}

TEST(HarbourRun, TheMainMenuOpensTheHarbourAndItsMenuButtonLeadsBack) {
    DeepwakeRun run;
    Report opened = run.play({{3, click("HarbourButton")}}, 10);
    EXPECT_EQ(opened.sceneName(), "harbour");
    EXPECT_TRUE(opened.active(kShip));

    // Starts straight in the harbour, so the way back is tested without relying on the menu's
    // button.
    Report left = harbour({{kStart, click("MenuButton")}}, kStart + 5);
    EXPECT_EQ(left.sceneName(), "mainmenu");
}

}  // namespace
}  // namespace e2e
