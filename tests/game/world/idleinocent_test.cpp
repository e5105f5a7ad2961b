// The brain switch: on within 39 units of the player, off beyond 40, nothing in between.

#include "game/world/idleinocent.h"

#include "WorldScene.h"
#include "game/world/PatrollingAiC.h"

namespace worldtest {
namespace {

using dw::Vec3;

// Moves the player along z away from a creature at the origin, runs a frame and reads whether the
// creature's AI and patrol are enabled. The switch sits on an object of its own, is pointed at the
// creature through its enemy field, and finds the player by itself.
class BrainSwitch : public WorldScene {
protected:
    idleinocent& switchFor(dw::SceneObject& creature) {
        auto& s = rt.createObject("Switch").addComponent<idleinocent>();
        s.enemy = &creature;
        return s;
    }
};

TEST_F(BrainSwitch, SwitchesTheAIAndPatrolByDistanceWithAGapBetweenOnAndOff) {
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, false);
    auto& patrol = brain.object().addComponent<PatrollingAiC>();
    dw::SceneObject& player = creature({0.0f, 0.0f, 10.0f});
    idleinocent& s = switchFor(brain.object());
    struct Step {
        float z;
        bool on;
    };
    // The order matters, as each step starts from the state the last one left. 39.5 appears twice:
    // still off when coming from 40.5, still on when coming from 38.9. Exactly 40 keeps the brain
    // on and 40.01 turns it off.
    for (const Step& step :
         {Step{10.0f, true}, Step{40.5f, false}, Step{39.5f, false}, Step{38.9f, true},
          Step{39.5f, true}, Step{40.0f, true}, Step{40.01f, false}}) {
        player.transform().setPosition({0.0f, 0.0f, step.z});
        frames(1);
        EXPECT_EQ(brain.enabled(), step.on) << step.z;
        EXPECT_EQ(patrol.enabled(), step.on) << step.z;
        EXPECT_NEAR(s.dist, step.z, 1e-3f);
        EXPECT_EQ(s.player.get(), &player);
    }
}

TEST_F(BrainSwitch, WithoutAPlayerNothingChanges) {
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, false);
    // Off beforehand, so the test would notice a switch that turns brains on when it finds no
    // player.
    brain.setEnabled(false);
    switchFor(brain.object());
    frames(3);
    EXPECT_FALSE(brain.enabled());
}

TEST_F(BrainSwitch, ACreatureWithoutAnAIStillHasItsPatrolSwitched) {
    dw::SceneObject& fish = rt.createObject("Fish");
    auto& patrol = fish.addComponent<PatrollingAiC>();
    // 50 units is beyond the limit of 40, so a single frame must turn the patrol off although the
    // fish has no AIsetC.
    creature({0.0f, 0.0f, 50.0f});
    switchFor(fish);
    frames(1);
    EXPECT_FALSE(patrol.enabled());
}

}  // namespace
}  // namespace worldtest
