// Whole-game runs of the sandbox (`deepwake --scene sandbox`): the creature swallows prey, bites
// and finishes the targets to death, leaves and enters water, and walks and sprints, as the
// tallies and the objects of the report show. The creature is steered by fingers on the screen's
// stick and buttons, as on a phone.

#include <gtest/gtest.h>

#include "DeepwakeRun.h"
#include "PlayScript.h"

namespace e2e {
namespace {

// Centres of the stick and the buttons, in pixels of the 1280 x 720 screen; the stick moves 90
// pixels at full deflection.

/// A thumb pushing the stick fully forward from frame `from` on.
void stickForward(std::vector<ScriptEvent>& events, long from) {
    events.push_back({from, fingerDown(0, kStickX, kStickY)});
    events.push_back({from + 1, fingerMove(0, kStickX, kStickY - 90)});
}

const Json* object(const Report& r, const std::string& path) {
    for (const Json& o : r.json().at("objects")) {
        if (o.value("path", "") == path) return &o;
    }
    return nullptr;
}

double positionZ(const Report& r, const std::string& path) {
    const Json* o = object(r, path);
    return o ? o->at("position").at(2).get<double>() : -1e9;
}

TEST(SandboxRun, StartsWithTheCreatureInTheWaterAndNothingTaken) {
    Report r = playSandbox({}, 10);
    EXPECT_EQ(r.sceneName(), "sandbox");
    EXPECT_TRUE(r.active("/Player"));
    EXPECT_TRUE(r.active("/Player/WaterBubbles")) << "it starts in the water";
    EXPECT_FALSE(r.active("/Player/AttackCam"));
    EXPECT_TRUE(r.active("/MainCamera"));
    for (const char* tally : {"human", "fish", "diamond", "shark", "dolphin", "mermaid"})
        EXPECT_EQ(r.tally(tally), 0) << tally;
    EXPECT_FALSE(r.logContains("Please assign"));
}

TEST(SandboxRun, SwallowingPreyRaisesItsTally) {
    Report r = playSandbox({{kSandboxMoved, teleport("Player", "Human1")},
                            {kSandboxMoved + 10, teleport("Player", "Fish1")},
                            {kSandboxMoved + 20, teleport("Player", "Diamond1")}},
                           kSandboxMoved + 60);
    EXPECT_EQ(r.tally("human"), 1);
    EXPECT_EQ(r.tally("fish"), 1);
    EXPECT_EQ(r.tally("diamond"), 1);
    EXPECT_TRUE(r.flag("Isdead"));
    EXPECT_FALSE(r.exists("/Prey/Human1"));
    EXPECT_TRUE(r.exists("/Prey/Human2"));
    EXPECT_FALSE(r.exists("/Prey/Fish1"));
    EXPECT_FALSE(r.exists("/Prey/Diamond1")) << "gone half a second after it was taken";
}

TEST(SandboxRun, BitingTheSharkTargetToDeathRaisesShark) {
    Report r = playSandbox({{kSandboxMoved, teleport("Player", "SharkSpot")},
                            {kSandboxMoved + 5, fingerDown(1, kBiteX, kBiteY)}},
                           400);
    EXPECT_EQ(r.tally("shark"), 1);
    EXPECT_EQ(r.tally("mermaid"), 0);
    EXPECT_EQ(r.tally("dolphin"), 0);
    EXPECT_FALSE(r.exists("/Targets/SharkTarget"));
    EXPECT_TRUE(r.exists("/Targets/MermaidTarget"));
    EXPECT_TRUE(r.exists("/TargetCarcass")) << "the death body";
}

TEST(SandboxRun, TheFinisherKillsTheDolphinTargetInSlowMotion) {
    // In slow motion (0.4) the finisher's 1.5 game seconds take 225 frames.
    const std::vector<ScriptEvent> tap = {
        {kSandboxMoved, teleport("Player", "DolphinSpot")},
        {kSandboxMoved + 5, fingerDown(1, kFinisherX, kFinisherY)},
        {kSandboxMoved + 6, fingerUp(1)}};
    Report during = playSandbox(tap, 100);
    EXPECT_NEAR(during.timeScale(), 0.4, 1e-6);
    EXPECT_TRUE(during.active("/Player/AttackCam"));
    EXPECT_EQ(during.tally("dolphin"), 1) << "one blow kills while the finisher lasts";

    Report after = playSandbox(tap, 260);
    EXPECT_DOUBLE_EQ(after.timeScale(), 1.0);
    EXPECT_FALSE(after.active("/Player/AttackCam"));
    EXPECT_FALSE(after.exists("/Targets/DolphinTarget"));
}

TEST(SandboxRun, LeavingTheWaterHidesTheBubblesAndThePoolShowsThemAgain) {
    Report beach =
        playSandbox({{kSandboxMoved, teleport("Player", "BeachSpot")}}, kSandboxMoved + 5);
    EXPECT_FALSE(beach.active("/Player/WaterBubbles"));
    Report pool = playSandbox({{kSandboxMoved, teleport("Player", "BeachSpot")},
                               {kSandboxMoved + 5, teleport("Player", "PoolSpot")}},
                              kSandboxMoved + 10);
    EXPECT_TRUE(pool.active("/Player/WaterBubbles"));
}

TEST(SandboxRun, SprintingCoversMoreGroundThanWalking) {
    const long frames = 90;
    std::vector<ScriptEvent> walking;
    stickForward(walking, kSandboxMoved);
    std::vector<ScriptEvent> sprinting = walking;
    sprinting.push_back({kSandboxMoved + 1, fingerDown(1, kSprintX, kSprintY)});
    Report walk = playSandbox(walking, frames);
    Report sprint = playSandbox(sprinting, frames);
    const double walked = positionZ(walk, "/Player");
    const double sprinted = positionZ(sprint, "/Player");
    EXPECT_GT(walked, 3.0);
    EXPECT_GT(sprinted, walked + 3.0);
}

}  // namespace
}  // namespace e2e
