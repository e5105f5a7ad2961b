/*
 * Drives CharacterMotorC through a FoundationScene and compares the results with numbers worked
 * out by hand. A stepped test writes the request fields inputMoveDirection and inputJump, advances
 * the world with step(), then reads velocity, the grounded state and the probe's counts of jumps,
 * falls and landings. The formula tests set the motor's state directly and call its methods
 * without stepping. Where there is ground, it is added before the character, and many tests wait
 * for settle() because speeds and heights are predictable only from rest. PlatformRig repeats this
 * setup on a moving platform. The expected numbers rest on fixed steps of 0.02 s.
 */
#include "game/foundation/CharacterMotorC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "FoundationScene.h"
#include "engine/content/ContentLibrary.h"

namespace foundationtest {
namespace {

using dw::Vec3;

class CharacterMotor : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so bodies, counters and motor settings do not
    // carry over from one test to the next.
    FoundationScene scene;
};

// --- Formulas ------------------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    float forward, sideways, backwards;
    Vec3 direction;
    float expected;
};

TEST_F(CharacterMotor, SpeedLimitFollowsTheEllipseOfTheThreeLimits) {
    CharacterMotorC& m = scene.character({0.0f, 0.0f, 0.0f});
    // Gives the diagonal requests length 1, so that they differ from the straight ones in
    // direction only.
    const float d = std::sqrt(0.5f);
    // The limit is the radius of an ellipse in the requested direction. For limits 12 ahead and 6
    // sideways on the diagonal that is 1 / sqrt(0.5/144 + 0.5/36) = 7.59, the same as 72 /
    // sqrt(90). The length of the request plays no part here: half a request ahead still has the
    // limit 6.
    const SpeedCase cases[] = {
        {"zero", 6, 6, 6, {0, 0, 0}, 0.0f},
        {"ahead", 6, 6, 6, {0, 0, 1}, 6.0f},
        {"half request ahead", 6, 6, 6, {0, 0, 0.5f}, 6.0f},
        {"diagonal, equal limits", 6, 6, 6, {d, 0, d}, 6.0f},
        {"sideways", 12, 6, 3, {1, 0, 0}, 6.0f},
        {"ahead, sprint", 12, 6, 3, {0, 0, 1}, 12.0f},
        {"back", 12, 6, 3, {0, 0, -1}, 3.0f},
        {"diagonal ahead, sprint", 12, 6, 3, {d, 0, d}, 72.0f / std::sqrt(90.0f)},
        {"diagonal back", 12, 6, 3, {-d, 0, -d}, 18.0f / std::sqrt(22.5f)},
        {"no sideways speed, ahead", 6, 0, 6, {0, 0, 1}, 6.0f},
        {"no sideways speed, sideways", 6, 0, 6, {1, 0, 0}, 0.0f},
        {"no speed at all", 0, 0, 0, {0, 0, 1}, 0.0f},
    };
    for (const SpeedCase& c : cases) {
        m.movement.maxForwardSpeed = c.forward;
        m.movement.maxSidewaysSpeed = c.sideways;
        m.movement.maxBackwardsSpeed = c.backwards;
        const float got = m.MaxSpeedInDirection(c.direction);
        // An ellipse with a zero axis invites a division by zero. This check reports an infinite
        // or NaN result apart from one that is merely the wrong number.
        EXPECT_TRUE(std::isfinite(got)) << c.name;
        EXPECT_NEAR(got, c.expected, 1e-4f) << c.name;
    }
}

TEST_F(CharacterMotor, JumpSpeedAndGroundFollowing) {
    CharacterMotorC& m = scene.character({0.0f, 0.0f, 0.0f});
    // The take-off speed for height h is sqrt(2 * h * gravity); with h = 1 and gravity 10 that is
    // sqrt(20). A negative height would put a negative number under the root, so it has to give
    // zero.
    EXPECT_NEAR(m.CalculateJumpVerticalSpeed(1.0f), std::sqrt(20.0f), 1e-5f);
    EXPECT_NEAR(m.CalculateJumpVerticalSpeed(1.0f), 4.472f, 1e-3f);
    EXPECT_EQ(m.CalculateJumpVerticalSpeed(-1.0f), 0.0f);  // never NaN

    // A horizontal velocity laid onto a 30° slope keeps its speed and lies in the ground plane.
    const Vec3 normal = dw::eulerToQuat({0.0f, 0.0f, 30.0f}) * dw::kUp;
    // The normal is about (-0.5, 0.866, 0), so +X leads uphill. A result of about (2.6, 1.5, 0)
    // meets both checks: its length is 3 and its dot product with the normal is 0.
    const Vec3 along = m.AdjustGroundVelocityToNormal({3.0f, 0.0f, 0.0f}, normal);
    EXPECT_NEAR(glm::length(along), 3.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(along, normal), 0.0f, 1e-4f);
    // A zero velocity or a zero normal leaves no direction to normalize. Both must give exactly
    // zero, because a NaN here would spread into the velocity and the position.
    EXPECT_EQ(m.AdjustGroundVelocityToNormal(Vec3(0.0f), normal), Vec3(0.0f));
    EXPECT_EQ(m.AdjustGroundVelocityToNormal({3.0f, 0.0f, 0.0f}, Vec3(0.0f)), Vec3(0.0f));
}

TEST_F(CharacterMotor, UphillVelocityScalesTheLimitByTheSlopeCurve) {
    CharacterMotorC& m = scene.character({0.0f, 0.0f, 0.0f});
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    // Set by hand, as no step runs here to find ground. The slope curve applies only while this is
    // true, as the last check shows.
    m.grounded = true;
    const float s45 = std::sqrt(0.5f);
    // The slope is read from the direction of the current velocity, not from the ground normal.
    // With t as the uphill angle divided by 90, the factor is 1 - 3t² + 2t³. At 30° t is 1/3, the
    // factor about 0.741 and the speed about 4.44; downhill the factor stays 1.
    struct Case {
        Vec3 velocity;
        float expected;
    } cases[] = {
        {{0, 0, 0}, 6.0f},       // standing: level
        {{0, 0, 2}, 6.0f},       // level
        {{0, s45, s45}, 3.0f},   // 45° uphill: 1 - 3(0.5)² + 2(0.5)³ = 0.5
        {{0, -s45, s45}, 6.0f},  // 45° downhill
        {{0, 1, 0}, 0.0f},       // straight up
        {{0, 0.5f, std::sqrt(0.75f)}, 6.0f * (1 - 3 / 9.0f + 2 / 27.0f)},  // 30° uphill
    };
    for (const Case& c : cases) {
        m.movement.velocity = c.velocity;
        EXPECT_NEAR(glm::length(m.GetDesiredHorizontalVelocity()), c.expected, 1e-3f)
            << c.velocity.y << "," << c.velocity.z;
    }
    // In the air the slope does not matter.
    m.grounded = false;
    // The same velocity halved the limit to 3 on the ground, so 6 here shows that the curve was
    // skipped.
    m.movement.velocity = {0.0f, s45, s45};
    EXPECT_NEAR(glm::length(m.GetDesiredHorizontalVelocity()), 6.0f, 1e-4f);
}

TEST_F(CharacterMotor, RequestsAreTurnedIntoTheCharactersOwnFrame) {
    CharacterMotorC& m = scene.character({0.0f, 0.0f, 0.0f});
    // The limits differ so that a request measured in the wrong frame shows up: ahead must give 10
    // and sideways 4.
    m.movement.maxForwardSpeed = 10.0f;
    m.movement.maxSidewaysSpeed = 4.0f;
    m.grounded = false;
    // Facing +X: a world +X request is straight ahead, a world +Z one is to its left.
    m.transform().setRotation(dw::eulerToQuat({0.0f, 90.0f, 0.0f}));
    m.inputMoveDirection = {1.0f, 0.0f, 0.0f};
    const Vec3 ahead = m.GetDesiredHorizontalVelocity();
    EXPECT_NEAR(ahead.x, 10.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, 0.0f, 1e-4f);
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    // The limit is chosen in the character's own frame, but the result is handed back in world
    // axes, so the sideways 4 appears on world Z.
    EXPECT_NEAR(m.GetDesiredHorizontalVelocity().z, 4.0f, 1e-4f);
}

// --- Walking on level ground
// ------------------------------------------------------------------------

TEST_F(CharacterMotor, StandsOnTheFloorWithAnUpwardGroundNormal) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    // Fifty steps are one second, long enough for jitter or slow sinking to show in the checks
    // below.
    scene.step(50);
    EXPECT_TRUE(m.IsGrounded());
    EXPECT_TRUE(m.IsGroundedTest());
    EXPECT_NEAR(m.groundNormal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(m.TooSteep());
    EXPECT_FALSE(m.IsSliding());
    EXPECT_NEAR(scene.position().y, 0.0f, 0.1f);
    EXPECT_NEAR(m.movement.velocity.y, 0.0f, 0.05f);
    // The motor starts out grounded, so its first contact with the floor is not a landing.
    // Standing must not flicker between grounded and airborne either, as that would raise both
    // counts.
    EXPECT_EQ(scene.probe->falls, 0);
    EXPECT_EQ(scene.probe->lands, 0);
    // Motionless ground is taken as the active platform too; it simply adds no velocity.
    EXPECT_EQ(m.movingPlatform.activePlatform.get(), &scene.runtime.find("Floor")->transform());
}

TEST_F(CharacterMotor, GroundAccelerationIsLimitedBothWays) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    scene.step();
    EXPECT_NEAR(m.movement.velocity.z, 30.0f * kStep, 1e-3f);  // 0.6 after one step
    // Together with the step above this makes ten steps of 0.6, which is exactly the limit of 6.
    scene.step(9);
    EXPECT_NEAR(m.movement.velocity.z, 6.0f, 1e-3f);  // full speed after 0.2 s
    scene.step(20);
    EXPECT_NEAR(m.movement.velocity.z, 6.0f, 1e-3f);  // and never more

    // Letting go brakes at the same rate, not at once.
    m.inputMoveDirection = Vec3(0.0f);
    scene.step();
    EXPECT_NEAR(m.movement.velocity.z, 6.0f - 0.6f, 1e-3f);
    // Five braking steps in all have taken off 5 * 0.6 = 3, and the next five take off the rest.
    // The speed must stop at zero rather than swing to the other side.
    scene.step(4);
    EXPECT_NEAR(m.movement.velocity.z, 3.0f, 1e-3f);
    scene.step(5);
    EXPECT_NEAR(m.movement.velocity.z, 0.0f, 1e-3f);
    EXPECT_TRUE(m.grounded);
}

TEST_F(CharacterMotor, HalfARequestGivesHalfTheSpeed) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    // The length of the request scales the speed, unlike in MaxSpeedInDirection: 0.5 * 6 = 3.
    m.inputMoveDirection = {0.0f, 0.0f, 0.5f};
    scene.step(40);
    EXPECT_NEAR(glm::length(scene.horizontal(m.movement.velocity)), 3.0f, 1e-3f);
    const float d = std::sqrt(0.5f);
    // A diagonal of length 1 must not be faster than walking straight ahead. Adding full speed on
    // both axes would give 8.5 instead of 6.
    m.inputMoveDirection = {d, 0.0f, d};
    scene.step(40);
    EXPECT_NEAR(glm::length(scene.horizontal(m.movement.velocity)), 6.0f, 1e-3f);
}

TEST_F(CharacterMotor, WithoutControlTheGroundBrakesButTheAirKeepsTheVelocity) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    scene.step(20);
    m.SetControllable(false);
    scene.step();
    EXPECT_EQ(m.inputMoveDirection, Vec3(0.0f));  // the request is cleared every step
    EXPECT_NEAR(m.movement.velocity.z, 5.4f, 1e-3f);
    // From 5.4 the brake needs nine steps of 0.6, so ten are enough to come to rest.
    scene.step(10);
    EXPECT_NEAR(m.movement.velocity.z, 0.0f, 1e-3f);

    // In the air, without control, the horizontal velocity is left alone.
    CharacterMotorC& air = m;
    air.canControl = true;
    // High enough that ten steps of falling, 0.2 s, cannot reach the floor and bring ground
    // braking back.
    air.transform().setPosition({0.0f, 30.0f, 0.0f});
    air.grounded = false;
    air.movement.velocity = {2.0f, 0.0f, 1.0f};
    air.canControl = false;
    // Points against the motion on purpose of contrast: if the request still counted, x would lose
    // 0.4 a step and be far from 2 after ten.
    air.inputMoveDirection = {-1.0f, 0.0f, 0.0f};
    scene.step(10);
    EXPECT_FALSE(air.grounded);
    EXPECT_NEAR(air.movement.velocity.x, 2.0f, 1e-3f);
    EXPECT_NEAR(air.movement.velocity.z, 1.0f, 1e-3f);
}

TEST_F(CharacterMotor, AirAccelerationIsTheSmallerLimit) {
    CharacterMotorC& m = scene.character({0.0f, 50.0f, 0.0f});
    m.grounded = false;
    m.inputMoveDirection = {1.0f, 0.0f, 0.0f};
    scene.step();
    EXPECT_NEAR(m.movement.velocity.x, 20.0f * kStep, 1e-3f);
    // Fifteen steps of 20 * 0.02 = 0.4 make 6, where the ground needs ten steps for the same
    // speed.
    scene.step(14);
    EXPECT_NEAR(m.movement.velocity.x, 6.0f, 1e-3f);
}

// --- Falling and jumping
// ----------------------------------------------------------------------------

TEST_F(CharacterMotor, GravityPullsUntilTheLargestFallSpeed) {
    CharacterMotorC& m = scene.character({0.0f, 100.0f, 0.0f});
    m.grounded = false;
    scene.step();
    // Velocities are measured from positions, which are only so exact 100 m up.
    EXPECT_NEAR(m.movement.velocity.y, -10.0f * kStep, 1e-3f);
    float lowest = 0.0f;
    // Gravity adds 0.2 a step, so the limit of 20 is reached after about 100 steps; the rest of
    // the loop shows that it holds.
    for (int i = 0; i < 200; ++i) {
        scene.step();
        lowest = std::min(lowest, m.movement.velocity.y);
    }
    EXPECT_NEAR(lowest, -20.0f, 1e-3f);
    // Tighter than the check above and on one side only: the fall speed may come short by a little
    // but must not pass the limit.
    EXPECT_GE(lowest, -20.0f - 1e-4f);
    EXPECT_NEAR(m.movement.velocity.y, -20.0f, 1e-3f);
}

TEST_F(CharacterMotor, TappedJumpLeavesAtTheTakeOffSpeedAndReachesTheBaseHeight) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    // Heights are measured from where the character came to rest, which need not be exactly zero.
    const float groundY = scene.position().y;

    // The button is down for a single step, so the held-jump boost has no time to add height.
    m.inputJump = true;
    scene.step();
    m.inputJump = false;
    EXPECT_EQ(scene.probe->jumps, 1);
    EXPECT_TRUE(m.IsJumping());
    EXPECT_FALSE(m.grounded);
    // Gravity is not yet taken off in the take-off step; the first loss of 0.2 comes with the step
    // after it.
    EXPECT_NEAR(m.movement.velocity.y, std::sqrt(20.0f), 1e-3f);
    EXPECT_NEAR(m.jumping.jumpDir.y, 1.0f, 1e-5f);

    float peak = groundY;
    int frames = 0;
    while (!m.grounded && frames++ < 200) {
        scene.step();
        peak = std::max(peak, scene.position().y);
    }
    // The exact formula gives 1 m. Moving in 0.02 s steps, with the first one at full take-off
    // speed, adds up to about 1.045 m, hence the tolerance.
    EXPECT_NEAR(peak - groundY, 1.0f, 0.06f);
    EXPECT_TRUE(m.grounded);
    EXPECT_FALSE(m.IsJumping());
    EXPECT_EQ(scene.probe->lands, 1);
    EXPECT_EQ(scene.probe->jumps, 1);
}

TEST_F(CharacterMotor, HoldingJumpKeepsTheRiseForAboutASecond) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    const float groundY = scene.position().y;
    m.inputJump = true;
    scene.step();
    // Taken after the take-off step, so the measured boost can differ from the formula by about
    // one step, which the tolerance below allows.
    const float start = scene.runtime.time().fixedTime();
    // The upward speed holds while boosted: 4.1 / √20 ≈ 0.917 s.
    float boostEnd = -1.0f;
    float peak = groundY;
    // The first few rounds ignore the grounded flag, so the loop cannot end before the jump is
    // well under way.
    for (int i = 0; i < 200 && !(m.grounded && i > 5); ++i) {
        scene.step();
        peak = std::max(peak, scene.position().y);
        // One step of gravity takes 0.2 off the speed, so a margin of 0.05 catches the first step
        // without boost and still ignores rounding.
        if (boostEnd < 0.0f && m.movement.velocity.y < std::sqrt(20.0f) - 0.05f)
            boostEnd = scene.runtime.time().fixedTime() - start;
        if (boostEnd < 0.0f) {
            EXPECT_NEAR(m.movement.velocity.y, std::sqrt(20.0f), 1e-3f);
        }
    }
    EXPECT_NEAR(boostEnd, 4.1f / std::sqrt(20.0f), kStep + 1e-3f);
    // Rising at constant speed for 4.1 m adds that height on top of the 1 m that an ordinary jump
    // reaches.
    EXPECT_NEAR(peak - groundY, 1.0f + 4.1f, 0.1f);
    // Still holding on landing: the held button was armed long ago, so no new jump.
    scene.step(5);
    EXPECT_EQ(scene.probe->jumps, 1);
    EXPECT_TRUE(m.grounded);
}

TEST_F(CharacterMotor, ReleasingJumpEndsTheBoost) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    m.inputJump = true;
    // The first step takes off and nine are boosted. That is about 0.18 s of the 0.917 s
    // available, so the boost ends below because of the release and not because it ran out.
    scene.step(10);
    EXPECT_TRUE(m.jumping.holdingJumpButton);
    m.inputJump = false;
    scene.step();
    EXPECT_FALSE(m.jumping.holdingJumpButton);
    EXPECT_NEAR(m.movement.velocity.y, std::sqrt(20.0f) - 10.0f * kStep, 1e-3f);
    // Pressing again in the air does not bring the boost back.
    m.inputJump = true;
    scene.step();
    EXPECT_NEAR(m.movement.velocity.y, std::sqrt(20.0f) - 20.0f * kStep, 1e-3f);
}

// Drops the character from 2 m with the jump button first held `pressBefore` seconds before
// the landing step; returns the jumps it made.
int jumpsWhenPressedBeforeLanding(float pressBefore) {
    // Find the landing frame with a dry run.
    int landingFrame = 0;
    {
        // The second scene repeats this drop exactly, so the frame found here is its landing frame
        // as well. The button is never pressed here, since a jump could hide the landing.
        FoundationScene dry;
        dry.floor();
        CharacterMotorC& m = dry.character({0.0f, 2.0f, 0.0f});
        m.grounded = false;
        while (!m.grounded && landingFrame < 500) {
            dry.step();
            ++landingFrame;
        }
    }
    FoundationScene scene;
    scene.floor();
    CharacterMotorC& m = scene.character({0.0f, 2.0f, 0.0f});
    m.grounded = false;
    // A lead of 0.1 s is 5 frames and one of 0.3 s is 15. Rounding to the nearest frame keeps an
    // inexact quotient such as 4.9999 from being cut down to 4.
    const int pressFrame = landingFrame - static_cast<int>(std::lround(pressBefore / kStep));
    // Runs a few frames past the landing, because a remembered press can only turn into a jump
    // once the motor is grounded.
    for (int frame = 1; frame <= landingFrame + 5; ++frame) {
        // The button stays down after the first press, so the landing brings no fresh press and
        // only the age of the first one decides.
        m.inputJump = frame >= pressFrame;
        scene.step();
    }
    return scene.probe->jumps;
}

TEST_F(CharacterMotor, AJumpPressedShortlyBeforeLandingIsHonoured) {
    // A press is remembered for longer than 0.1 s but less than 0.3 s.
    EXPECT_EQ(jumpsWhenPressedBeforeLanding(0.1f), 1);
    EXPECT_EQ(jumpsWhenPressedBeforeLanding(0.3f), 0);
}

TEST_F(CharacterMotor, NoJumpWithoutControlOrWhenDisabled) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    m.canControl = false;
    m.inputJump = true;
    scene.step(5);
    EXPECT_EQ(scene.probe->jumps, 0);
    // The motor keeps the time of the last press rather than a flag. Staying at -100, far in the
    // past, means that a press made without control cannot turn into a jump once control returns.
    EXPECT_EQ(m.jumping.lastButtonDownTime, -100.0f);  // not armed either
    m.canControl = true;
    // The button is still held and control is back, so only this switch keeps the character on the
    // ground.
    m.jumping.enabled = false;
    scene.step(5);
    EXPECT_EQ(scene.probe->jumps, 0);
    EXPECT_TRUE(m.grounded);
}

TEST_F(CharacterMotor, ACeilingEndsTheHeldJumpAtOnce) {
    scene.floor();
    // The underside is at 2.8 - 0.25 = 2.55 m, far below the top of a fully held jump, so the head
    // meets it while the boost is still running.
    scene.box("Ceiling", {0.0f, 2.8f, 0.0f}, {10.0f, 0.5f, 10.0f});
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    m.inputJump = true;
    bool touched = false;
    for (int i = 0; i < 30 && !touched; ++i) {
        scene.step();
        touched = m.IsTouchingCeiling();
    }
    ASSERT_TRUE(touched);
    // inputJump is still true, so it was the contact that ended the boost. Otherwise the character
    // would hang under the ceiling until the boost ran out.
    EXPECT_FALSE(m.jumping.holdingJumpButton);
    EXPECT_LT(m.movement.velocity.y, std::sqrt(20.0f) - 0.01f);
    // It falls back although the button is still held.
    scene.step(30);
    EXPECT_TRUE(m.grounded);
}

// --- Ledges, slopes
// --------------------------------------------------------------------------------

TEST_F(CharacterMotor, RunningOffALedgeFallsOnceAndGivesBackThePushDown) {
    scene.box("High", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});   // top at 0, edge at z = 2
    scene.box("Low", {0.0f, -5.5f, 0.0f}, {40.0f, 1.0f, 40.0f});  // top at -5
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    // Holds the height before the latest step, so after the loop it can be compared with the
    // height after the very step that counted the fall.
    float yBefore = scene.position().y;
    int frames = 0;
    while (scene.probe->falls == 0 && frames++ < 200) {
        yBefore = scene.position().y;
        scene.step();
    }
    ASSERT_EQ(scene.probe->falls, 1);
    EXPECT_FALSE(m.grounded);
    // Only the step's own fall remains: the push-down (at least the step offset) is given back.
    EXPECT_GT(scene.position().y, yBefore - 0.05f);
    EXPECT_LT(scene.position().y, yBefore + 1e-3f);

    // The counter is used again for the fall. Dropping 5 m takes about one second, or 50 steps, so
    // the cap matters only if the character never lands.
    frames = 0;
    while (!m.grounded && frames++ < 300) scene.step();
    EXPECT_TRUE(m.grounded);
    EXPECT_NEAR(scene.position().y, -5.0f, 0.1f);
    scene.step(20);
    EXPECT_EQ(scene.probe->falls, 1);
    EXPECT_EQ(scene.probe->lands, 1);
}

TEST_F(CharacterMotor, TooSteepGroundSlidesDownWithoutARequest) {
    // A 60° slope falling towards +X, steeper than the 45° limit.
    scene.box("Slope", {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 10.0f}, {0.0f, 0.0f, -60.0f});
    scene.box("Floor", {0.0f, -30.0f, 0.0f}, {200.0f, 1.0f, 200.0f});
    // The top of the tilted box lies at y = 1 - 1.732 * x, about 4.46 at x = -2, so the character
    // starts just above it and drops only a few centimetres.
    CharacterMotorC& m = scene.character({-2.0f, 4.5f, 0.0f});
    m.grounded = false;
    bool slid = false;
    float fastest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        scene.step();
        // Speeds count only while sliding, since free fall before the contact or past the end of
        // the slope has a limit of its own, 20.
        if (m.IsSliding()) {
            slid = true;
            fastest = std::max(fastest, glm::length(m.movement.velocity));
            EXPECT_TRUE(m.TooSteep());
        }
    }
    EXPECT_TRUE(slid);
    EXPECT_GT(scene.position().x, 0.0f);  // went down the slope
    EXPECT_GT(fastest, 5.0f);
    // 15 is the sliding speed without steering; the half metre per second allows for speeds being
    // measured from positions.
    EXPECT_LE(fastest, 15.0f + 0.5f);
}

TEST_F(CharacterMotor, SlideSteeringKeepsASharePerDirection) {
    CharacterMotorC& m = scene.character({0.0f, 0.0f, 0.0f});
    // A 60° slope whose downhill direction is +X.
    const Vec3 normal = dw::eulerToQuat({0.0f, 0.0f, -60.0f}) * dw::kUp;
    // Guards the sign of the rotation: with the normal leaning the other way, the uphill and
    // downhill cases would change places.
    ASSERT_GT(normal.x, 0.0f);
    // Sliding runs at 15. A request along the slope changes that by 0.4 of it, to 9 uphill or 21
    // downhill, so steering can slow the slide but not reverse it. A request across adds a full 15
    // sideways.
    struct Case {
        const char* name;
        Vec3 request;
        Vec3 desired;  // before it is laid onto the slope
    } cases[] = {
        {"no request", {0, 0, 0}, {15, 0, 0}},
        {"uphill", {-1, 0, 0}, {15 * 0.6f, 0, 0}},
        {"downhill", {1, 0, 0}, {15 * 1.4f, 0, 0}},
        {"across", {0, 0, 1}, {15, 0, 15}},
    };
    for (const Case& c : cases) {
        m.grounded = true;
        m.groundNormal = normal;
        // With the usual 30 a single call could change the velocity by only 0.6, far from the 15
        // expected below.
        m.movement.maxGroundAcceleration = 1e9f;  // read the desired velocity itself
        m.inputMoveDirection = c.request;
        const Vec3 v = m.ApplyInputVelocityChange(Vec3(0.0f));
        const Vec3 expected = m.AdjustGroundVelocityToNormal(c.desired, normal);
        EXPECT_LT(expected.y, 0.0f) << c.name;  // downhill, so not cut by the ground
        // Taking the length of the difference checks speed and direction at once.
        EXPECT_NEAR(glm::length(v - expected), 0.0f, 1e-3f) << c.name;
    }
    // Sliding is told apart from standing only by the switch.
    m.groundNormal = normal;
    EXPECT_TRUE(m.IsSliding());
    m.sliding.enabled = false;
    EXPECT_FALSE(m.IsSliding());
    EXPECT_TRUE(m.TooSteep());
}

TEST_F(CharacterMotor, WalkableSlopeIsNotTooSteep) {
    scene.box("Slope", {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 20.0f});
    CharacterMotorC& m = scene.character({0.0f, 1.0f, 0.0f});
    m.grounded = false;
    ASSERT_TRUE(scene.settle());
    scene.step(20);
    EXPECT_FALSE(m.TooSteep());
    EXPECT_FALSE(m.IsSliding());
    EXPECT_NEAR(m.groundNormal.y, std::cos(glm::radians(20.0f)), 1e-2f);
    // Standing still on it: no creeping down.
    const Vec3 before = scene.position();
    // One second of standing still: gravity and the push-down must not add up to more than 2 cm of
    // drift.
    scene.step(50);
    EXPECT_NEAR(glm::length(scene.position() - before), 0.0f, 0.02f);
}

// --- Moving platforms
// -------------------------------------------------------------------------------

// Moves its object by a fixed velocity every fixed step, and turns it about up.
struct PlatformMover : dw::Component {
    Vec3 velocity{0.0f};
    float yawPerSecond = 0.0f;
    void fixedUpdate() override {
        const float dt = time().deltaTime();
        // Only the transform is changed and no velocity is announced, so the motor has to derive
        // the platform's speed from how it moves between steps.
        transform().setPosition(transform().position() + velocity * dt);
        transform().rotate({0.0f, yawPerSecond * dt, 0.0f});
    }
};

// A 10 m platform over distant ground, moved by PlatformMover, with the character on it.
struct PlatformRig {
    explicit PlatformRig(Vec3 velocity, float yawPerSecond = 0.0f) {
        // Its top lies at -20, low enough that a character which loses the platform is clearly
        // seen to fall.
        scene.box("Ground", {0.0f, -20.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
        platform = &scene.box("Platform", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        auto& mover = platform->addComponent<PlatformMover>();
        mover.velocity = velocity;
        mover.yawPerSecond = yawPerSecond;
        motor = &scene.character(kOnFloor);
    }
    // Owns the objects behind the two pointers below, which are valid only while the rig lives and
    // their object has not been destroyed.
    FoundationScene scene;
    dw::SceneObject* platform = nullptr;
    CharacterMotorC* motor = nullptr;
};

class MovingPlatform : public testing::Test {};

TEST_F(MovingPlatform, TheCharacterRidesAlong) {
    PlatformRig rig({1.0f, 0.0f, 0.0f});
    // A few steps let the motor touch the platform and take it as active before distances are
    // measured.
    rig.scene.step(5);
    EXPECT_EQ(rig.motor->movingPlatform.activePlatform.get(), &rig.platform->transform());
    EXPECT_TRUE(rig.motor->MoveWithPlatform());
    const Vec3 start = rig.scene.position();
    const Vec3 platformStart = rig.platform->transform().position();
    rig.scene.step(50);
    const Vec3 travelled = rig.scene.position() - start;
    // Measured against the platform's own travel, about 1 m in 50 steps, so the check does not
    // depend on the exact number of steps.
    EXPECT_NEAR(travelled.x, rig.platform->transform().position().x - platformStart.x, 0.05f);
    EXPECT_NEAR(travelled.z, 0.0f, 0.02f);
    EXPECT_NEAR(rig.motor->movingPlatform.platformVelocity.x, 1.0f, 1e-3f);
    EXPECT_TRUE(rig.motor->grounded);
}

TEST_F(MovingPlatform, ATurningPlatformTurnsTheCharacter) {
    PlatformRig rig(Vec3(0.0f), 90.0f);
    rig.scene.step(5);
    const float yawBefore = rig.motor->transform().eulerAngles().y;
    rig.scene.step(50);  // one second: a quarter turn
    // deltaAngle keeps the result right if the yaw wraps past 360°. The tolerance of 3° is more
    // than the 1.8° turned in one step.
    EXPECT_NEAR(dw::deltaAngle(yawBefore, rig.motor->transform().eulerAngles().y), 90.0f, 3.0f);
}

TEST_F(MovingPlatform, JumpingOffTakesThePlatformVelocityAlongUnlessTransferIsOff) {
    struct Case {
        MovementTransferOnJump transfer;
        float atTakeOff;
        float tenStepsLater;  // Perma keeps asking for it; Init lets the air brake it at 20/s²
    } cases[] = {
        {MovementTransferOnJump::PermaTransfer, 3.0f, 3.0f},
        {MovementTransferOnJump::InitTransfer, 3.0f, 0.0f},
        {MovementTransferOnJump::None, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Each mode gets a fresh rig, so that velocity or platform state left by the previous case
        // cannot leak into this one.
        PlatformRig rig({3.0f, 0.0f, 0.0f});
        rig.motor->movingPlatform.movementTransfer = c.transfer;
        rig.scene.step(20);
        rig.motor->inputJump = true;
        rig.scene.step();
        rig.motor->inputJump = false;
        ASSERT_TRUE(rig.motor->IsJumping());
        EXPECT_NEAR(rig.motor->movement.velocity.x, c.atTakeOff, 0.05f)
            << static_cast<int>(c.transfer);
        // The air takes off 0.4 a step, so a carried 3 m/s is gone after eight steps. Ten tell
        // InitTransfer from PermaTransfer while the character is still in the air.
        rig.scene.step(10);
        EXPECT_NEAR(rig.motor->movement.velocity.x, c.tenStepsLater, 0.05f)
            << static_cast<int>(c.transfer);
    }
}

TEST_F(MovingPlatform, LandingBackOnThePlatformDropsTheCarriedVelocity) {
    PlatformRig rig({3.0f, 0.0f, 0.0f});
    rig.scene.step(20);
    // The place on the platform before the jump. It should be the same after landing, because the
    // character flies along at the platform's speed.
    const float offset = rig.scene.position().x - rig.platform->transform().position().x;
    rig.motor->inputJump = true;
    rig.scene.step();
    rig.motor->inputJump = false;
    int frames = 0;
    while (!rig.motor->grounded && frames++ < 200) rig.scene.step();
    ASSERT_TRUE(rig.motor->grounded);
    EXPECT_EQ(rig.motor->movingPlatform.activePlatform.get(), &rig.platform->transform());
    // The platform carries it now; its velocity is not counted a second time.
    EXPECT_NEAR(rig.motor->movement.velocity.x, 0.0f, 0.05f);
    // Each step with the platform's velocity counted twice would shift the offset by 3 * 0.02 =
    // 0.06 m, so more than one such step breaks the tolerance below.
    rig.scene.step(10);
    EXPECT_NEAR(rig.scene.position().x - rig.platform->transform().position().x, offset, 0.08f);
}

TEST_F(MovingPlatform, ADestroyedPlatformIsLetGo) {
    PlatformRig rig({1.0f, 0.0f, 0.0f});
    rig.scene.step(10);
    rig.scene.runtime.destroy(*rig.platform);
    // Falling 20 m at 10 m/s² takes 2 s, or 100 steps; the rest leaves time to land and settle.
    // The platform pointer must not be used from here on.
    rig.scene.step(150);
    EXPECT_NE(rig.motor->movingPlatform.activePlatform.get(), nullptr);  // the ground below
    EXPECT_EQ(rig.motor->movingPlatform.platformVelocity, Vec3(0.0f));
    EXPECT_TRUE(dw::isFinite(rig.scene.position()));
    EXPECT_TRUE(rig.motor->grounded);
    EXPECT_NEAR(rig.scene.position().y, -20.0f, 0.1f);
}

// --- Operations and faults
// ------------------------------------------------------------------------

TEST_F(CharacterMotor, SetVelocityLaunchesTheCharacter) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    ASSERT_TRUE(scene.settle());
    // Starts out non-zero so that the check below can tell whether SetVelocity clears it.
    m.movement.frameVelocity = {1.0f, 0.0f, 0.0f};
    m.SetVelocity({0.0f, 5.0f, 2.0f});
    EXPECT_FALSE(m.grounded);
    EXPECT_EQ(m.movement.velocity, Vec3(0.0f, 5.0f, 2.0f));
    EXPECT_EQ(m.movement.frameVelocity, Vec3(0.0f));
    EXPECT_EQ(scene.probe->externalVelocities, 1);
    EXPECT_FALSE(dw::Log::contains("has no receiver"));
    // One step at 5 m/s rises almost 0.1 m. A motor that still took itself for grounded would push
    // the character back down instead.
    scene.step();
    EXPECT_GT(scene.position().y, 0.05f);

    // "OnExternalVelocity" needs a receiver: without one the log says so.
    scene.runtime.destroy(*scene.probe);
    scene.step();
    m.SetVelocity({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(dw::Log::contains("message \"OnExternalVelocity\" has no receiver"));
}

TEST_F(CharacterMotor, OperationsReportTheState) {
    CharacterMotorC& m = scene.character({0.0f, 0.0f, 0.0f});
    m.inputMoveDirection = {0.5f, 0.0f, 0.0f};
    EXPECT_EQ(m.GetDirection(), Vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(m.GetMaxAcceleration(true), 30.0f);
    EXPECT_EQ(m.GetMaxAcceleration(false), 20.0f);
    // IsGroundedTest looks at the upward part of the normal only. Zero means no contact, while
    // 0.02, almost a vertical wall, already counts; whether such ground can be walked on is left
    // to TooSteep.
    m.groundNormal = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(m.IsGroundedTest());
    m.groundNormal = {0.0f, 0.02f, 1.0f};
    EXPECT_TRUE(m.IsGroundedTest());
    // Half a degree on either side of the 45° limit, so a small error in the angle comparison
    // would show.
    m.groundNormal = dw::eulerToQuat({0.0f, 0.0f, 45.5f}) * dw::kUp;
    EXPECT_TRUE(m.TooSteep());
    m.groundNormal = dw::eulerToQuat({0.0f, 0.0f, 44.5f}) * dw::kUp;
    EXPECT_FALSE(m.TooSteep());
    // Two flags together show that the ceiling bit is tested by itself and not by comparing the
    // whole value.
    m.movement.collisionFlags = dw::CollisionFlags::Above | dw::CollisionFlags::Sides;
    EXPECT_TRUE(m.IsTouchingCeiling());
    m.movement.collisionFlags = dw::CollisionFlags::Below;
    EXPECT_FALSE(m.IsTouchingCeiling());
    // The method can also be reached by its name as a message; true means that a receiver was
    // found.
    EXPECT_TRUE(m.object().sendMessage("SetControllable", false));
    EXPECT_FALSE(m.canControl);
}

TEST_F(CharacterMotor, APausedFrameUpdateMovesNothing) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    // The motor now runs in the frame update, where a time scale of zero gives a frame time of
    // zero.
    m.useFixedUpdate = false;
    ASSERT_TRUE(scene.settle());
    m.inputMoveDirection = {0.0f, 0.0f, 1.0f};
    scene.step(10);
    const Vec3 velocity = m.movement.velocity;
    const Vec3 position = scene.position();
    scene.runtime.time().setTimeScale(0.0f);
    scene.step(10);
    EXPECT_EQ(scene.position(), position);
    EXPECT_EQ(m.movement.velocity, velocity);  // not a distance divided by a zero frame time
    scene.runtime.time().setTimeScale(1.0f);
    // Resuming has to work from the velocity kept through the pause; one NaN from the paused
    // frames would stay in it for good.
    scene.step(10);
    EXPECT_TRUE(dw::isFinite(m.movement.velocity));
    EXPECT_GT(scene.position().z, position.z);
}

TEST_F(CharacterMotor, AJumpBeforeAnyContactGoesStraightUp) {
    scene.floor();
    CharacterMotorC& m = scene.character(kOnFloor);
    m.inputJump = true;  // held from the very first step, when no ground was touched yet
    // No settle() comes first, as that would already touch the floor. The ground normal is still
    // zero here, so the jump direction must fall back to straight up.
    scene.step();
    EXPECT_EQ(scene.probe->jumps, 1);
    EXPECT_NEAR(m.jumping.jumpDir.y, 1.0f, 1e-5f);
    EXPECT_NEAR(m.movement.velocity.y, std::sqrt(20.0f), 1e-2f);
    EXPECT_TRUE(dw::isFinite(m.movement.velocity));
}

TEST_F(CharacterMotor, FilesSetTheMotorAndItsRecordsByName) {
    auto library = dw::ContentLibrary::open(std::filesystem::temp_directory_path());
    library->addTemplateText("Walker", R"({
        "components": [
            {"type": "CharacterController", "fields": {"slopeLimit": 30}},
            {"type": "CharacterMotorC", "fields": {
                "canControl": false,
                "useFixedUpdate": false,
                "movement": {"maxForwardSpeed": 9, "gravity": 20,
                             "slopeSpeedMultiplier": {"keys": [{"time": 0, "value": 1}, {"time": 60, "value": 0.25}]}},
                "jumping": {"baseHeight": 2, "enabled": false},
                "movingPlatform": {"movementTransfer": "PermaLocked"},
                "sliding": {"slidingSpeed": 7, "speedControl": 0.5}}}
        ]})");
    dw::SceneObject* o =
        scene.runtime.instantiate(library->findTemplate("Walker"), Vec3(0.0f), dw::kIdentity);
    ASSERT_NE(o, nullptr);
    auto* m = o->getComponent<CharacterMotorC>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->canControl);
    EXPECT_FALSE(m->useFixedUpdate);
    EXPECT_EQ(m->movement.maxForwardSpeed, 9.0f);
    EXPECT_EQ(m->movement.maxSidewaysSpeed, 6.0f);  // left out: the default
    EXPECT_EQ(m->movement.gravity, 20.0f);
    // 30 lies halfway between the keys at 0 and 60, so the value is halfway between 1 and 0.25.
    // The default curve would give about 0.74, so this also shows that the keys were replaced.
    EXPECT_NEAR(m->movement.slopeSpeedMultiplier.evaluate(30.0f), 0.625f, 1e-5f);
    EXPECT_EQ(m->jumping.baseHeight, 2.0f);
    EXPECT_FALSE(m->jumping.enabled);
    // Left out of a record that the file does set, so naming some fields must not reset the
    // others.
    EXPECT_EQ(m->jumping.extraHeight, 4.1f);
    EXPECT_EQ(m->movingPlatform.movementTransfer, MovementTransferOnJump::PermaLocked);
    EXPECT_EQ(m->sliding.slidingSpeed, 7.0f);
    EXPECT_EQ(m->sliding.speedControl, 0.5f);
    EXPECT_EQ(m->controller.get(), o->getComponent<dw::CharacterController>());
    EXPECT_EQ(m->tr, &o->transform());
    // The motor reads the slope limit of its own controller.
    m->groundNormal = dw::eulerToQuat({0.0f, 0.0f, 35.0f}) * dw::kUp;
    // 35° is above the 30° set in the file but below the usual 45°, so this holds only if the
    // limit comes from this controller.
    EXPECT_TRUE(m->TooSteep());
}

TEST_F(CharacterMotor, WithoutAControllerNothingHappens) {
    dw::SceneObject& o = scene.runtime.createObject("Lonely");
    auto& m = o.addComponent<CharacterMotorC>();
    EXPECT_TRUE(dw::Log::contains("has no CharacterController"));
    m.inputMoveDirection = {1.0f, 0.0f, 0.0f};
    scene.step(5);
    // Without a controller neither the request nor gravity may move the object, so the position is
    // compared exactly.
    EXPECT_EQ(o.transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace foundationtest
