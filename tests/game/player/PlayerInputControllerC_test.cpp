// The creature's locomotion: the move and jump requests, the sprint and its stamina, the
// recovery, the double-tap dodge rolls and the stamina gauge.

#include "game/player/PlayerInputControllerC.h"

#include <gtest/gtest.h>

#include "PlayerScene.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture2D.h"
#include "game/arpg/PlayerKinetixAnimationC.h"

namespace playertest {
namespace {

using dw::Vec3;

// Feeds buttons, axes and keys to a creature, steps frames, and checks the requests its locomotion
// writes to the motor together with its sprint, stamina, dodge and gauge state. Most sprint and
// roll tests begin with standing(), since both need the ground and a roll depends on the time
// since the last tap. Input set by the helpers is seen at the next step, so gaps between taps are
// counted in frames. Stamina links the parts: sprints and rolls spend it, recovery refills it and
// the gauge shows it.
class Locomotion : public PlayerScene {
protected:
    /// The creature standing on a floor, settled, a good half second into the game (so a first
    /// tap is never taken for the second of a double tap).
    void standing(const std::function<void()>& configure = {}) {
        floor();
        creature({0.0f, 0.05f, 0.0f}, [&] {
            locomotion->dodgeRollSetting.canDodgeRoll = true;
            locomotion->dodgeRollSetting.dodgeForward = roll;
            locomotion->dodgeRollSetting.dodgeBack = roll;
            locomotion->dodgeRollSetting.dodgeLeft = roll;
            locomotion->dodgeRollSetting.dodgeRight = roll;
            // Runs last, so a test can override the roll settings above before the creature
            // starts.
            if (configure) configure();
        });
        settle();
        advance(0.5f);
    }
    /// One press of a movement button with its axis at `value`, held for a frame.
    void tap(const char* name, float value) {
        axis(name, value);
        button(name, true);
        step();
        // Released without a step, so the release is seen in whichever frame comes next.
        button(name, false);
        axis(name, 0.0f);
    }
    /// Two taps whose presses lie `frames` frames apart.
    void doubleTap(const char* name, float value, int frames) {
        tap(name, value);
        // The first tap has already used one frame and the second press is read in the frame after
        // these, so frames - 1 puts the presses exactly `frames` apart: for 7, one frame and six
        // more.
        step(frames - 1);
        tap(name, value);
    }
    // Only sets the input; the sprint starts when the caller steps.
    void holdSprint() {
        key(dw::KeyCode::LeftShift, true);
        axis("Vertical", 1.0f);
    }
};

// --- Requests ----------------------------------------------------------------------------------

TEST_F(Locomotion, StartTakesTheModelTheStaminaAndTheDriverKind) {
    creature({0.0f, 0.05f, 0.0f}, [&] { locomotion->maxStamina = 80.0f; });
    EXPECT_EQ(locomotion->motor.get(), motor);
    EXPECT_EQ(locomotion->controller.get(), controller);
    // The pool starts full at the configured maximum, which is why tests that want another value
    // set stamina after the creature is built.
    EXPECT_FLOAT_EQ(locomotion->stamina, 80.0f);
    EXPECT_EQ(locomotion->mainModel.get(), model);
    EXPECT_FALSE(locomotion->useKinetix) << "copied from the attack controller";
}

// The stick's length is capped at 1 and squared while its direction is kept. For (0.3, 0.4) the
// length is 0.5 and the direction (0.6, 0.8), so the request is 0.25 of that: (0.15, 0.2). For (1,
// 1) the length 1.41 is capped to 1, leaving 0.707 on each axis.
TEST_F(Locomotion, TheStickGivesASquaredRequestInTheCreaturesFrame) {
    struct Case {
        float h, v;
        Vec3 local;
    };
    const Case cases[] = {
        {1.0f, 1.0f, {0.70710678f, 0.0f, 0.70710678f}},  // a full diagonal is exactly full speed
        {0.5f, 0.0f, {0.25f, 0.0f, 0.0f}},               // half way asks for a quarter
        {0.3f, 0.4f, {0.15f, 0.0f, 0.2f}},
        {0.0f, -1.0f, {0.0f, 0.0f, -1.0f}},
        {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    floor();
    creature();
    player->transform().setRotation(dw::eulerToQuat({0.0f, 90.0f, 0.0f}));
    for (const Case& k : cases) {
        axis("Horizontal", k.h);
        axis("Vertical", k.v);
        step();
        // Yaw 90 turns the creature's forward into +X and its right into -Z.
        const Vec3 world{k.local.z, 0.0f, -k.local.x};
        EXPECT_NEAR(glm::length(motor->inputMoveDirection - world), 0.0f, 1e-4f)
            << k.h << ", " << k.v;
    }
}

TEST_F(Locomotion, JumpFollowsTheButton) {
    creature();
    button("Jump", true);
    step();
    EXPECT_TRUE(motor->inputJump);
    button("Jump", false);
    step();
    EXPECT_FALSE(motor->inputJump);
}

TEST_F(Locomotion, AFrozenCreatureAsksToStandStillButKeepsItsJumpRequest) {
    floor();
    creature();
    button("Jump", true);
    axis("Vertical", 1.0f);
    // This frame runs unfrozen to leave a move and a jump request standing; the frozen frame must
    // then clear the first and leave the second, although the button is up by then.
    step();
    status->freeze = true;
    button("Jump", false);
    step();
    EXPECT_EQ(motor->inputMoveDirection, Vec3(0.0f));
    EXPECT_TRUE(motor->inputJump);
}

TEST_F(Locomotion, WhileTheGameIsPausedNothingIsRead) {
    floor();
    creature();
    axis("Vertical", 1.0f);
    step();
    const Vec3 request = motor->inputMoveDirection;
    rt.time().setTimeScale(0.0f);
    axis("Vertical", 0.0f);
    axis("Horizontal", 1.0f);
    // This also puts the forward axis at 1, so with the sideways axis a frame that read input
    // would turn the request into a diagonal and start a sprint.
    holdSprint();
    step(3);
    EXPECT_EQ(motor->inputMoveDirection, request);
    EXPECT_FALSE(locomotion->sprint);
}

// --- Sprint and stamina ------------------------------------------------------------------------

struct SprintStart {
    const char* what;
    bool inAir, canSprint;
    float vertical, stamina;
    bool starts;
};
// Runs each case from a settled creature: the first meets every condition, and each of the others
// breaks exactly one of them.
class LocomotionSprintStart : public Locomotion, public testing::WithParamInterface<SprintStart> {};

TEST_P(LocomotionSprintStart, NeedsTheGroundAForwardStickStaminaAndLeave) {
    const SprintStart& k = GetParam();
    standing([&] { locomotion->canSprint = k.canSprint; });
    // Set after start, which would otherwise fill the pool again.
    locomotion->stamina = k.stamina;
    if (k.inAir) {
        player->transform().setPosition({0.0f, 10.0f, 0.0f});
        // Two frames for the motor to notice that the ground is gone before the shift key goes
        // down.
        step(2);
    }
    key(dw::KeyCode::LeftShift, true);
    axis("Vertical", k.vertical);
    step();
    EXPECT_EQ(locomotion->sprint, k.starts);
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 6.0f)
        << "the sprint speed comes in the next frame";
    step();
    // The sprint flag is set in one frame and the speed limits follow in the next, going from 6 to
    // 12 both forward and sideways.
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, k.starts ? 12.0f : 6.0f);
    EXPECT_FLOAT_EQ(motor->movement.maxSidewaysSpeed, k.starts ? 12.0f : 6.0f);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LocomotionSprintStart,
    testing::Values(SprintStart{"on the ground", false, true, 1.0f, 100.0f, true},
                    SprintStart{"in the air", true, true, 1.0f, 100.0f, false},
                    SprintStart{"backwards", false, true, -1.0f, 100.0f, false},
                    SprintStart{"no stamina", false, true, 1.0f, 0.0f, false},
                    SprintStart{"not allowed", false, false, 1.0f, 100.0f, false}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

// Each ends the sprint: walk speed again and the recovery restarted. With the shift key still
// held and the stick forward, a sprint ended by Fire1 or a stick under 0.02 starts again in the
// same frame.
TEST_F(Locomotion, ASprintEndsOnFire1TheShiftKeyALowStickOrAnEmptyPool) {
    // One way to end a sprint, and whether the input still held starts a new one in the same
    // frame. An empty pool ends it for good, since starting needs stamina too.
    struct Ender {
        const char* what;
        std::function<void()> act;
        bool startsAgain;
    };
    const Ender enders[] = {
        {"Fire1", [&] { button("Fire1", true); }, true},
        {"shift released", [&] { key(dw::KeyCode::LeftShift, false); }, false},
        {"stick below 0.02", [&] { axis("Vertical", 0.01f); }, true},
        {"pool empty", [&] { locomotion->stamina = 0.0f; }, false},
    };
    standing();
    for (const Ender& e : enders) {
        SCOPED_TRACE(e.what);
        holdSprint();
        // One frame starts the sprint and the second brings its speed, so both are in place before
        // the ender acts.
        step(2);
        ASSERT_TRUE(locomotion->sprint);
        ASSERT_FLOAT_EQ(motor->movement.maxForwardSpeed, 12.0f);
        // A value other than zero, so that the restart of the recovery timer can be seen.
        locomotion->recoverStamina = 0.7f;
        e.act();
        step();
        EXPECT_EQ(locomotion->sprint, e.startsAgain);
        EXPECT_TRUE(locomotion->recover);
        EXPECT_FLOAT_EQ(locomotion->recoverStamina, 0.0f);
        // Holds even where the sprint starts again at once, because a new sprint raises the speed
        // only in its next frame.
        EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 6.0f);
        EXPECT_FLOAT_EQ(motor->movement.maxSidewaysSpeed, 6.0f);
        button("Fire1", false);
        key(dw::KeyCode::LeftShift, false);
        axis("Vertical", 0.0f);
        // Lets a sprint that started again end before the pool is refilled for the next ender.
        step();
        locomotion->stamina = 100.0f;
    }
}

TEST_F(Locomotion, ASprintThatEndsAndStartsEveryFrameDrainsNoFaster) {
    standing();
    holdSprint();
    axis("Vertical", 0.01f);  // below the sprint's floor, above the start's: ends and starts again
    step();
    advance(1.0f);
    // The drain must go by elapsed time, not by sprint starts: at 64 frames a second, a point
    // taken at each restart would cost about 64 points here.
    EXPECT_LE(100.0f - locomotion->stamina, 25.0f);
}

TEST_F(Locomotion, ASprintDrainsAtMostTwentyFivePointsASecond) {
    standing();
    holdSprint();
    step();
    ASSERT_TRUE(locomotion->sprint);
    advance(1.0f);
    const float drained = 100.0f - locomotion->stamina;
    EXPECT_GE(drained, 20.0f);
    EXPECT_LE(drained, 25.0f);
    // Walking at 6 units a second would cover about 6 in this time, so 8 is out of its reach.
    EXPECT_GT(position().z, 8.0f) << "faster than walking";
}

// A frame rate and the frames needed for the 99 points after the first. At 30 fps a point takes 2
// frames, 99 × 2 = 198, or 6.6 s; at 60 fps it takes 3, 99 × 3 = 297, or 4.95 s. The wait for a
// point is thus rounded up to whole frames, and refilling is quicker at the higher rate.
struct Recovery {
    float fps;
    int framesForTheRest;  // after the first point, until the pool is full
};
class LocomotionRecovery : public Locomotion, public testing::WithParamInterface<Recovery> {};

TEST_P(LocomotionRecovery, TheFirstPointAfterAboutOnePointFourSecondsThenOneEveryFewFrames) {
    setFrameTime(1.0f / GetParam().fps);
    floor();
    creature();
    locomotion->stamina = 0.0f;
    locomotion->recover = true;
    locomotion->recoverStamina = 0.0f;
    const float start = rt.time().time();
    while (locomotion->stamina < 1.0f && rt.time().time() - start < 3.0f) step();
    // The tolerance is two and a half frames, about 0.083 s at 30 fps and 0.042 s at 60, because
    // the waiting can only end on a frame.
    EXPECT_NEAR(rt.time().time() - start, 1.4f, 2.5f / GetParam().fps);
    int frames = 0;
    // The cap makes a recovery that never finishes fail the count below instead of hanging the
    // test.
    while (locomotion->recover && frames < 1000) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesForTheRest);
    EXPECT_FLOAT_EQ(locomotion->stamina, 100.0f);
    EXPECT_FLOAT_EQ(locomotion->recoverStamina, 0.0f);
}
INSTANTIATE_TEST_SUITE_P(FrameRates, LocomotionRecovery,
                         testing::Values(Recovery{30.0f, 198}, Recovery{60.0f, 297}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.fps)) + "fps";
                         });

// --- Dodge rolls -------------------------------------------------------------------------------

struct RollGap {
    const char* button;
    float value;
    int frames;  // between the two presses, at 1/64 s
    bool rolls;
    Vec3 dir;
};
// Each window is tried one frame to either side of its bounds. Forward, 7 frames are 0.109 s and
// 25 are 0.391 s, both inside; sideways, 10 are 0.156 s and 19 are 0.297 s. The sign of the axis
// picks the direction of the roll.
class LocomotionRollGap : public Locomotion, public testing::WithParamInterface<RollGap> {};

// Both bounds of each window are excluded: forward and back 0.1 to 0.4 s, sideways 0.15 to 0.3.
TEST_P(LocomotionRollGap, RollsOnlyWithinTheDoubleTapWindow) {
    const RollGap& k = GetParam();
    standing();
    doubleTap(k.button, k.value, k.frames);
    EXPECT_EQ(locomotion->dodging, k.rolls) << k.frames / 64.0f << " s";
    if (k.rolls) {
        EXPECT_EQ(locomotion->dir, k.dir);
    }
}
INSTANTIATE_TEST_SUITE_P(Windows, LocomotionRollGap,
                         testing::Values(RollGap{"Vertical", 1.0f, 6, false, {}},  // 0.094 s
                                         RollGap{"Vertical", 1.0f, 7, true, {0, 0, 1}},
                                         RollGap{"Vertical", 1.0f, 25, true, {0, 0, 1}},
                                         RollGap{"Vertical", 1.0f, 26, false, {}},  // 0.406 s
                                         RollGap{"Vertical", -1.0f, 7, true, {0, 0, -1}},
                                         RollGap{"Horizontal", -1.0f, 9, false, {}},  // 0.141 s
                                         RollGap{"Horizontal", -1.0f, 10, true, {-1, 0, 0}},
                                         RollGap{"Horizontal", 1.0f, 19, true, {1, 0, 0}},
                                         RollGap{"Horizontal", 1.0f, 20, false, {}}),  // 0.3125 s
                         [](const auto& info) {
                             return std::string(info.param.button) +
                                    (info.param.value > 0.0f ? "Plus" : "Minus") +
                                    std::to_string(info.param.frames) + "Frames";
                         });

TEST_F(Locomotion, ARollMovesFourUnitsEvadesAndTakesControlForHalfASecond) {
    standing();
    player->transform().setRotation(dw::eulerToQuat({0.0f, 90.0f, 0.0f}));
    step();
    const Vec3 start = position();
    // Ten frames are 0.156 s, just inside the sideways window.
    doubleTap("Horizontal", -1.0f, 10);  // to the creature's left: +Z in the world
    ASSERT_TRUE(locomotion->dodging);
    EXPECT_TRUE(status->dodge);
    EXPECT_FALSE(motor->canControl);
    // A roll costs 25 points, taken as it begins.
    EXPECT_FLOAT_EQ(locomotion->stamina, 75.0f);
    EXPECT_EQ(anim->state("roll").layer, 18);
    EXPECT_TRUE(anim->isPlaying("roll"));
    EXPECT_EQ(status->OnDamage(40, 0), "Evaded");
    // The stick points against the roll, so any steering let through would cut the distance
    // checked below.
    axis("Horizontal", 1.0f);  // no steering during a roll
    advance(0.5f);
    axis("Horizontal", 0.0f);
    step();
    EXPECT_FALSE(locomotion->dodging);
    EXPECT_FALSE(status->dodge);
    EXPECT_TRUE(motor->canControl);
    EXPECT_TRUE(locomotion->recover);
    const Vec3 moved = position() - start;
    // Four units in half a second means the roll runs at about 8 units a second, faster than the
    // walk.
    EXPECT_NEAR(moved.z, 4.0f, 0.3f);
    EXPECT_NEAR(moved.x, 0.0f, 0.1f);
}

TEST_F(Locomotion, RollsNeedTheGroundAStraightStickAndStamina) {
    standing();
    player->transform().setPosition({0.0f, 8.0f, 0.0f});
    step(2);
    doubleTap("Vertical", 1.0f, 10);
    EXPECT_FALSE(locomotion->dodging) << "in the air";
    settle();
    // Puts the last tap more than 0.4 s in the past, so each attempt below starts without a
    // pending first tap.
    advance(0.5f);

    axis("Horizontal", 0.2f);
    axis("Vertical", 1.0f);
    button("Vertical", true);
    step();
    button("Vertical", false);
    // With the press frame before it this makes 10 frames, inside the forward window, so only the
    // sideways deflection can be what stops the roll.
    step(9);
    button("Vertical", true);
    step();
    button("Vertical", false);
    axis("Horizontal", 0.0f);
    axis("Vertical", 0.0f);
    EXPECT_FALSE(locomotion->dodging) << "a sideways deflection spoils a forward roll";

    advance(0.5f);
    button("Vertical", true);  // held: no sideways roll
    doubleTap("Horizontal", 1.0f, 10);
    button("Vertical", false);
    EXPECT_FALSE(locomotion->dodging) << "forward held";

    advance(0.5f);
    locomotion->stamina = 24.0f;
    doubleTap("Vertical", 1.0f, 10);
    EXPECT_FALSE(locomotion->dodging) << "24 stamina";
    advance(0.5f);
    // Exactly the cost of a roll is enough and leaves the pool at 0, while 24 was refused.
    locomotion->stamina = 25.0f;
    doubleTap("Vertical", 1.0f, 10);
    EXPECT_TRUE(locomotion->dodging) << "25 stamina";
    EXPECT_FLOAT_EQ(locomotion->stamina, 0.0f);
}

TEST_F(Locomotion, OneTimestampServesAllDirectionsAndARollIsNotDoubled) {
    standing();
    tap("Vertical", 1.0f);
    // The two presses are 10 frames or 0.156 s apart, inside the sideways window that the second
    // tap is judged by.
    step(9);
    tap("Horizontal", 1.0f);
    ASSERT_TRUE(locomotion->dodging)
        << "a forward tap then a right tap is a double tap to the right";
    EXPECT_EQ(locomotion->dir, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(locomotion->stamina, 75.0f);
    step(2);
    tap("Horizontal", 1.0f);  // a double tap in the middle of the roll
    // Starts the roll routine directly, past the tap detection, so the routine itself has to
    // refuse while a roll is running. A second roll would leave 50 stamina.
    locomotion->startRoutine(locomotion->DodgeRoll(roll));
    EXPECT_FLOAT_EQ(locomotion->stamina, 75.0f) << "no second roll";
}

// --- Gauge ---------------------------------------------------------------------------------------

TEST_F(Locomotion, TheGaugeShowsOutsideWalkingAndIsThreeHundredPixelsWhenFull) {
    creature({0.0f, 0.05f, 0.0f}, [&] { locomotion->maxStamina = 50.0f; });
    auto fill = dw::Resources::get<dw::Texture2D>("yellow");
    auto frame = dw::Resources::get<dw::Texture2D>("grey");
    locomotion->staminaGauge = fill;
    locomotion->staminaBorder = frame;
    dw::Gui gui;
    gui.beginFrame(1281, 720);
    locomotion->onGui(gui);
    EXPECT_TRUE(gui.commands().empty()) << "walking";

    locomotion->recover = true;
    locomotion->stamina = 25.0f;
    gui.beginFrame(1281, 720);
    locomotion->onGui(gui);
    ASSERT_EQ(gui.commands().size(), 2u);
    EXPECT_EQ(gui.commands()[0].texture, fill);
    // The screen's centre is 1281 / 2 cut down to 640. Half of the pool, 25 of 50, gives half of
    // 300 pixels. The bar keeps its left edge at 640 - 150 and shortens from the right.
    EXPECT_EQ(gui.commands()[0].rect, (dw::Rect{640 - 150, 720 - 120, 150, 10}));
    EXPECT_EQ(gui.commands()[1].texture, frame);
    // The frame keeps its full size whatever the stamina, 3 pixels beyond a full bar on each side:
    // 300 + 6 by 10 + 6. It comes second and so is drawn over the fill.
    EXPECT_EQ(gui.commands()[1].rect, (dw::Rect{640 - 153, 720 - 123, 306, 16}));

    locomotion->recover = false;
    // A roll shows the gauge by itself, with the recovery switched off.
    locomotion->dodging = true;
    locomotion->stamina = 50.0f;
    gui.beginFrame(1281, 720);
    locomotion->onGui(gui);
    ASSERT_EQ(gui.commands().size(), 2u);
    EXPECT_FLOAT_EQ(gui.commands()[0].rect.width, 300.0f);
}

TEST_F(Locomotion, WithTheStateMachineDriverRollsPlayTheirStateThroughIt) {
    // Has to be set before standing() builds the creature, so that the callback can add the state
    // machine driver instead.
    withClipDriver = false;
    dw::Animator* animator = nullptr;
    standing([&] {
        player->addComponent<PlayerKinetixAnimationC>();
        animator = &model->addComponent<dw::Animator>();
        animator->addState("Idle", clip("idle", 1.0f, dw::WrapMode::Loop));
        // The state bears the name of the roll clip in the dodge settings, and the check at the
        // end finds it as the current state.
        animator->addState("roll", clip("roll", 0.5f));
    });
    EXPECT_TRUE(locomotion->useKinetix) << "copied from the attack controller";
    doubleTap("Vertical", 1.0f, 10);
    EXPECT_TRUE(locomotion->dodging);
    EXPECT_EQ(animator->currentStateName(), "roll");
}

}  // namespace
}  // namespace playertest
