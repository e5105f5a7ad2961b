// The creature's clip animation driver: speeds and layers at start, the run clip while steering,
// and the raise and lower keys.

#include "game/player/PlayerAnimationC.h"

#include <gtest/gtest.h>

#include "PlayerScene.h"

namespace playertest {
namespace {

using dw::Vec3;

// Drives the creature's clip animation component through whole frames and reads back clip speeds,
// layers, the playing clip and the creature's height. Values that start must see are set in the
// callback given to creature(); key and stick input is set afterwards and takes effect at the next
// step. The height tests switch the motor off first, so that a change in y can be put down to the
// raise and lower keys.
class PlayerAnimation : public PlayerScene {
protected:
    // Called inside creature()'s callback, so the clips are in place before start sets the speed
    // of their states.
    void withSideClips() {
        animation->right = right;
        animation->left = left;
    }
    std::shared_ptr<dw::AnimationClip> right = clip("right", 1.0f, dw::WrapMode::Loop);
    std::shared_ptr<dw::AnimationClip> left = clip("left", 1.0f, dw::WrapMode::Loop);
};

TEST_F(PlayerAnimation, StartSetsTheSpeedsTheHurtLayerAndTheClipDriver) {
    creature({0.0f, 0.05f, 0.0f}, [&] {
        withSideClips();
        // Set to true so that the later check proves the clip driver turned it off, not that it
        // was off from the beginning.
        attack->useKinetix = true;
        animation->runMaxAnimationSpeed = 1.25f;
        animation->walkMaxAnimationSpeed = 0.4f;
    });
    EXPECT_EQ(animation->player.get(), player);
    EXPECT_EQ(animation->mainModel.get(), model);
    EXPECT_FALSE(attack->useKinetix);
    EXPECT_FLOAT_EQ(anim->state("run").speed, 1.25f);
    for (const char* name : {"walk", "right", "left"})
        EXPECT_FLOAT_EQ(anim->state(name).speed, 0.4f) << name;
    EXPECT_EQ(anim->state("hurt").layer, 5);
    EXPECT_EQ(anim->state("idle").layer, 0);
}

TEST_F(PlayerAnimation, TheAttackControllerTakesItsFlinchClipUnlessTheAnimatorDrives) {
    creature();
    EXPECT_EQ(attack->hurt, hurt);
    // Builds a second creature with the flag already set, to compare with the first, which took
    // the clip.
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->useKinetix = true; });
    EXPECT_EQ(attack->hurt, nullptr) << "the animator's creature has no flinch clip to take";
}

TEST_F(PlayerAnimation, AnimationSpeedSetGivesTheTurnsTheRunSpeed) {
    creature({0.0f, 0.05f, 0.0f}, [&] { withSideClips(); });
    // Changed after start, so the states still have the old speed until the message applies the
    // new one.
    animation->runMaxAnimationSpeed = 2.0f;
    player->sendMessage("AnimationSpeedSet", {}, true);
    for (const char* name : {"run", "right", "left"})
        EXPECT_FLOAT_EQ(anim->state(name).speed, 2.0f) << name;
    // The message leaves walk alone: it keeps its own speed of 0.5 while the turn clips go to 2.
    EXPECT_FLOAT_EQ(anim->state("walk").speed, 0.5f);
}

// One stick position and whether it brings in the run clip. Sideways counts in both directions
// beyond 0.1, forward only above 0.1: 0.1 stays idle, 0.11 runs. Pulling back never counts by
// itself, yet -0.11 sideways with a full pull back still runs.
struct Steer {
    float h, v;
    bool runs;
};
class PlayerAnimationSteer : public PlayerAnimation, public testing::WithParamInterface<Steer> {};

TEST_P(PlayerAnimationSteer, SteeringFadesToTheRunClipButPullingBackDoesNot) {
    const Steer& k = GetParam();
    creature();
    // Starts from idle, so that a run clip seen afterwards must come from the stick.
    anim->play("idle");
    axis("Horizontal", k.h);
    axis("Vertical", k.v);
    step();
    EXPECT_EQ(anim->isPlaying("run"), k.runs);
    axis("Horizontal", 0.0f);
    axis("Vertical", 0.0f);
    step(30);
    EXPECT_EQ(anim->isPlaying("run"), k.runs) << "the run clip stays once the stick is let go";
}
INSTANTIATE_TEST_SUITE_P(Sticks, PlayerAnimationSteer,
                         testing::Values(Steer{0.0f, -1.0f, false}, Steer{0.1f, -0.5f, false},
                                         Steer{0.0f, 0.1f, false}, Steer{0.11f, 0.0f, true},
                                         Steer{-0.11f, -1.0f, true}, Steer{0.0f, 0.11f, true}),
                         [](const auto& info) { return "Stick" + std::to_string(info.index); });

// One key combination and the height it leads to in a single frame. Raising needs water, lowering
// does not. With both keys at 25 the two moves cancel. At 19.0 lowering is already barred, so only
// the raise counts and gives 19.7; judged after the raise, it would have brought the creature back
// to 19.0.
struct Keys {
    const char* what;
    float height;
    bool inWater, raise, lower;
    float after;  // height after one frame
};
class PlayerAnimationKeys : public PlayerAnimation, public testing::WithParamInterface<Keys> {};

// 0.7 a frame, whatever the frame time; the floor height for lowering is 19.25.
TEST_P(PlayerAnimationKeys, RaiseInWaterLowerAboveTheFloor) {
    const Keys& k = GetParam();
    creature({0.0f, k.height, 0.0f});
    motor->setEnabled(false);  // nothing but the keys moves the creature
    // Written again once the motor is off, so the frame starts from exactly the case's height.
    player->transform().setLocalPosition({0.0f, k.height, 0.0f});
    AttackTriggerC::stayWater = k.inWater;
    key(dw::KeyCode::F1, k.raise);
    key(dw::KeyCode::F2, k.lower);
    step();
    EXPECT_NEAR(player->transform().localPosition().y, k.after, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(Cases, PlayerAnimationKeys,
                         testing::Values(Keys{"F1 out of water", 25.0f, false, true, false, 25.0f},
                                         Keys{"F1 in water", 25.0f, true, true, false, 25.7f},
                                         Keys{"F2 out of water", 25.0f, false, false, true, 24.3f},
                                         Keys{"F2 at the floor", 19.25f, true, false, true, 19.25f},
                                         Keys{"both in water", 25.0f, true, true, true, 25.0f},
                                         Keys{"both at the floor", 19.0f, true, true, true, 19.7f}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names may hold only letters, digits and underscores, so "F1 in
                             // water" becomes "F1inwater".
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(PlayerAnimation, LoweringStopsOnceUnderTheFloorHeight) {
    creature({0.0f, 19.3f, 0.0f});
    motor->setEnabled(false);
    player->transform().setLocalPosition({0.0f, 19.3f, 0.0f});
    key(dw::KeyCode::F2, true);
    step();
    // The floor is a test made before the move, not a clamp: 19.3 is above 19.25, so the full 0.7
    // is taken and the creature ends below it at 18.6. The next frame then refuses to lower.
    EXPECT_NEAR(player->transform().localPosition().y, 18.6f, 1e-4f);
    step();
    EXPECT_NEAR(player->transform().localPosition().y, 18.6f, 1e-4f);
}

TEST_F(PlayerAnimation, TheKeysAndTheRunClipHaltWhileTheTimeScaleIsZero) {
    creature({0.0f, 25.0f, 0.0f});
    motor->setEnabled(false);
    player->transform().setLocalPosition({0.0f, 25.0f, 0.0f});
    // Without water F1 would do nothing anyway, and the halt would go untested for it.
    AttackTriggerC::stayWater = true;
    anim->play("idle");
    rt.time().setTimeScale(0.0f);  // a mission window is open
    // The keys are held one after the other, since together in water they would cancel and hide a
    // missing halt. Three frames of one key would otherwise shift the height by 2.1.
    for (dw::KeyCode held : {dw::KeyCode::F1, dw::KeyCode::F2}) {
        key(held, true);
        axis("Horizontal", 1.0f);
        step(3);
        key(held, false);
        EXPECT_NEAR(player->transform().localPosition().y, 25.0f, 1e-4f);
    }
    EXPECT_FALSE(anim->isPlaying("run"));

    rt.time().setTimeScale(1.0f);  // the window closed
    key(dw::KeyCode::F1, true);
    step();
    EXPECT_NEAR(player->transform().localPosition().y, 25.7f, 1e-4f);
}

TEST_F(PlayerAnimation, ItsFrameUpdateStopsWhileItIsOff) {
    creature({0.0f, 25.0f, 0.0f});
    motor->setEnabled(false);
    player->transform().setLocalPosition({0.0f, 25.0f, 0.0f});
    animation->setEnabled(false);
    key(dw::KeyCode::F2, true);
    axis("Horizontal", 1.0f);
    step();
    // With the component on, F2 would have lowered the creature to 24.3.
    EXPECT_NEAR(player->transform().localPosition().y, 25.0f, 1e-4f);
    EXPECT_FALSE(anim->isPlaying("run"));
}

}  // namespace
}  // namespace playertest
