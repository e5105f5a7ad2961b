// Whole-game runs of the creature's life in the missions: the den and its panel, the family
// that follows it unless told to rest, the up and down buttons, drinking, the map and aim
// switches on their keys and buttons, and a carcass eaten by holding the eat button.

#include <gtest/gtest.h>

#include <cmath>

#include "DeepwakeRun.h"
#include "PlayScript.h"
#include "SavedGame.h"

namespace e2e {
namespace {

constexpr long kMoved = 20;  // the creature's first teleport
constexpr int kM = 109;
constexpr int kP = 112;
constexpr double kSurface = 23.0;          // the mission's sea surface
constexpr double kLowestLowering = 19.25;  // the down button works above this height only

Json pointerDown(const std::string& object) {
    return {{"pointer_down", object}};
}
Json pointerUp(const std::string& object) {
    return {{"pointer_up", object}};
}

// A key pressed in one frame and let go in the next.
void tap(std::vector<ScriptEvent>& script, long frame, int key) {
    script.push_back({frame, {{"key_down", key}}});
    script.push_back({frame + 1, {{"key_up", key}}});
}

double levelDistance(const Report& r, const std::string& a, const std::string& b) {
    const auto p = r.position(a);
    const auto q = r.position(b);
    if (p.size() != 3 || q.size() != 3) return -1.0;
    return std::hypot(p[0] - q[0], p[2] - q[2]);
}

double mana(const Report& r) {
    const Json* s = r.status("/Player");
    return s ? s->at("mana").get<double>() : -1.0;
}

std::vector<ScriptEvent> intoTheDen() {
    return {{kPlay, click("PlayButton")}, {kMoved, teleport("Player", "DenEntrance")}};
}

TEST(MissionLife, InTheDenEntranceThePanelShowsAndSleepHidesTheTouchControlsUntilPressedAgain) {
    DeepwakeRun run;
    Report before = run.play({{kPlay, click("PlayButton")}}, kMoved + 10);
    EXPECT_FALSE(before.active("/HUD/DenPanel"));

    Report in = run.play(intoTheDen(), kMoved + 10);
    EXPECT_TRUE(in.active("/HUD/DenPanel"));
    EXPECT_TRUE(in.active("/TouchControls"));

    auto asleep = intoTheDen();
    asleep.push_back({kMoved + 10, click("SleepButton")});
    Report sleeping = run.play(asleep, kMoved + 80);
    EXPECT_FALSE(sleeping.active("/TouchControls"));
    EXPECT_TRUE(sleeping.active("/HUD/DenPanel"));

    asleep.push_back({kMoved + 80, click("SleepButton")});
    Report awake = run.play(asleep, kMoved + 90);
    EXPECT_TRUE(awake.active("/TouchControls"));

    // Out of the entrance the panel goes, and the toggles stay as they were.
    asleep.pop_back();
    asleep.push_back({kMoved + 80, teleport("Player", "PlayerSpawner")});
    Report left = run.play(asleep, kMoved + 90);
    EXPECT_FALSE(left.active("/HUD/DenPanel"));
    EXPECT_FALSE(left.active("/TouchControls")) << "still asleep";
    EXPECT_FALSE(left.logContains("Click finds no object"));
}

TEST(MissionLife, TheFamilyFollowsTheCreatureOutOfTheDenUnlessToldToSit) {
    DeepwakeRun run;
    auto leave = intoTheDen();
    leave.push_back({kMoved + 20, teleport("Player", "PlayerSpawner")});
    Report followed = run.play(leave, kMoved + 200);

    auto sitAndLeave = intoTheDen();
    sitAndLeave.push_back({kMoved + 10, click("SitButton")});
    sitAndLeave.push_back({kMoved + 20, teleport("Player", "PlayerSpawner")});
    Report sitting = run.play(sitAndLeave, kMoved + 200);

    const double start = levelDistance(sitting, "/Coast/Den/Mate", "/Coast/Den");
    EXPECT_LT(start, 4.0) << "the mate stayed in the den";
    EXPECT_LT(levelDistance(sitting, "/Coast/Den/Young", "/Coast/Den"), 4.0);
    EXPECT_GT(levelDistance(followed, "/Coast/Den/Mate", "/Coast/Den"), start + 5.0);
    EXPECT_GT(levelDistance(followed, "/Coast/Den/Young", "/Coast/Den"), 5.0);
    // On the den's floor (no rock pushes them into the ground), and along the sea floor after.
    const double floor = sitting.height("/Coast/Den");
    for (const Report* r : {&sitting, &followed}) {
        EXPECT_NEAR(r->height("/Coast/Den/Mate"), floor, 0.1);
        EXPECT_NEAR(r->height("/Coast/Den/Young"), floor, 0.1);
    }
}

TEST(MissionLife, TheUpButtonRaisesTheCreatureToTheSurfaceAndTheDownButtonLowersItToTheFloor) {
    DeepwakeRun run;
    const std::vector<ScriptEvent> play = {{kPlay, click("PlayButton")}};
    const double floor = run.play(play, kMoved + 40).height("/Player");

    // 0.7 a frame while in the water: 30 frames would be 21, but out of the water it stops.
    std::vector<ScriptEvent> script = play;
    script.push_back({kMoved, pointerDown("UpButton")});
    script.push_back({kMoved + 30, pointerUp("UpButton")});
    const double raised = run.play(script, kMoved + 30).height("/Player");
    EXPECT_NEAR(raised, kSurface, 0.5);
    const double sinking = run.play(script, kMoved + 40).height("/Player");

    // The down button takes it to the sea floor's height and no lower.
    script.push_back({kMoved + 35, pointerDown("DownButton")});
    script.push_back({kMoved + 40, pointerUp("DownButton")});
    const double lowered = run.play(script, kMoved + 40).height("/Player");
    EXPECT_LT(lowered, sinking - 2.0);
    EXPECT_LE(lowered, kLowestLowering);
    EXPECT_GT(lowered, kLowestLowering - 0.7);

    // Held on the sea floor it does nothing.
    std::vector<ScriptEvent> onTheFloor = play;
    onTheFloor.push_back({kMoved, pointerDown("DownButton")});
    EXPECT_NEAR(run.play(onTheFloor, kMoved + 40).height("/Player"), floor, 1e-3);
}

TEST(MissionLife, HoldingTheDrinkButtonDrinksUntilItsGaugeIsFullAndHidesIt) {
    DeepwakeRun run;
    Report r = run.play({{kPlay, click("PlayButton")},
                         {kMoved, pointerDown("DrinkButton")},
                         {kMoved + 30, pointerUp("DrinkButton")}},
                        kMoved + 40);
    EXPECT_FALSE(r.active("/HUD/DrinkButton"));
    EXPECT_NEAR(mana(r), 100.06, 1e-4) << "one gulp over a full mana, then no more";
}

TEST(MissionLife, TheMapSwitchesOnMAndItsButtonAndTheAimOnPAndItsButton) {
    DeepwakeRun run;
    std::vector<ScriptEvent> play = {{kPlay, click("PlayButton")}};
    Report start = run.play(play, kMoved + 60);
    EXPECT_TRUE(start.active("/MapCamera/Lens"));
    const double cameraHeight = start.height("/MainCamera");

    auto byKey = play;
    tap(byKey, kMoved, kM);
    tap(byKey, kMoved, kP);
    Report keyed = run.play(byKey, kMoved + 60);
    EXPECT_FALSE(keyed.active("/MapCamera/Lens"));
    EXPECT_LT(keyed.height("/MainCamera"), cameraHeight - 0.2) << "over the shoulder, lower";

    auto byButton = play;
    byButton.push_back({kMoved, click("MapButton")});
    byButton.push_back({kMoved, click("AimButton")});
    Report clicked = run.play(byButton, kMoved + 60);
    EXPECT_FALSE(clicked.active("/MapCamera/Lens"));
    EXPECT_NEAR(clicked.height("/MainCamera"), keyed.height("/MainCamera"), 1e-3);

    // The key and the button after it switch both back.
    tap(byButton, kMoved + 10, kM);
    tap(byButton, kMoved + 10, kP);
    Report back = run.play(byButton, kMoved + 120);
    EXPECT_TRUE(back.active("/MapCamera/Lens"));
    EXPECT_NEAR(back.height("/MainCamera"), cameraHeight, 1e-3);
}

// Mission 5: the shark bites the creature at the shark's carcass on the reef, is taken away, and
// the creature eats the carcass.
TEST(MissionLife, ACarcassEatenByHoldingTheEatButtonFor24FramesRaisesHealthBy40) {
    constexpr long kSharkAway = 330;
    constexpr long kHold = kSharkAway + 10;
    std::vector<ScriptEvent> bitten = {{kPlay, click("PlayButton")},
                                       {10, teleport("Player", "EatSpot")},
                                       {kSharkAway, teleport("Shark0", "BuoyC")}};
    auto eaten = bitten;
    eaten.push_back({kHold, pointerDown("EatButton")});
    eaten.push_back({kHold + 24, pointerUp("EatButton")});

    DeepwakeRun run;
    saveGameAtMission(run.dataDir(), 5);
    Report hungry = run.play(bitten, kHold + 40);
    const long health = hungry.health("/Player");
    ASSERT_GT(health, 0);
    ASSERT_LE(health, 199) << "the shark's bites left room for a meal";
    EXPECT_TRUE(hungry.active("/HUD/EatButton")) << "by the carcass";

    Report fed = run.play(eaten, kHold + 40);
    EXPECT_EQ(fed.health("/Player"), health + 40);
    EXPECT_FALSE(fed.active("/HUD/EatButton"));
    EXPECT_TRUE(fed.exists("/Coast/ReefLife/ReefCarcass")) << "gone only a second later";

    Report later = run.play(eaten, kHold + 100);
    EXPECT_FALSE(later.exists("/Coast/ReefLife/ReefCarcass"));
    EXPECT_EQ(later.health("/Player"), health + 40);
}

}  // namespace
}  // namespace e2e
