/*
 * Feeds raw pad state into a mapping, applies it to an input object and reads the named axes and
 * buttons that come out. The order matters throughout: set the pad's state, apply it, then update
 * the input, since the readings are those the update settled.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/GamepadMapping.h"
#include "engine/input/Input.h"

namespace dw {
namespace {

TEST(GamepadMapping, NormalisesRawAxisReadings) {
    EXPECT_FLOAT_EQ(GamepadMapping::normaliseAxis(32767), 1.0f);
    // The negative range is one longer than the positive, so dividing by 32767 alone would go
    // slightly past -1.
    EXPECT_FLOAT_EQ(GamepadMapping::normaliseAxis(-32768), -1.0f);
    EXPECT_FLOAT_EQ(GamepadMapping::normaliseAxis(0), 0.0f);
    EXPECT_NEAR(GamepadMapping::normaliseAxis(16384), 0.5f, 1e-4f);
}

TEST(GamepadMapping, SticksFeedTheMovementAndLookAxes) {
    struct Case {
        GamepadAxis axis;
        float value;
        const char* name;
        float expected;
    };
    // Expected size of a deflection outside the dead zone: 0.15 maps to 0 and 1 to 1, so the axis
    // starts from zero without a jump. For 0.6 that is 0.45 / 0.85, about 0.53. The table adds the
    // sign.
    auto stretched = [](float d) { return (d - 0.15f) / 0.85f; };
    const Case cases[] = {
        {GamepadAxis::LeftX, 0.1f, "Horizontal", 0.0f},  // dead zone
        {GamepadAxis::LeftX, 0.6f, "Horizontal", stretched(0.6f)},
        {GamepadAxis::LeftX, -1.0f, "Horizontal", -1.0f},
        {GamepadAxis::LeftY, -1.0f, "Vertical", 1.0f},  // pushed away, y down: forward
        {GamepadAxis::LeftY, 0.5f, "Vertical", -stretched(0.5f)},
        {GamepadAxis::RightX, 1.0f, "Mouse X", 1.0f},
        {GamepadAxis::RightY, -0.5f, "Mouse Y", stretched(0.5f)},
        {GamepadAxis::RightX, 3.0f, "Mouse X", 1.0f},  // clamped
        {GamepadAxis::LeftX, std::numeric_limits<float>::quiet_NaN(), "Horizontal", 0.0f},
    };
    for (const Case& c : cases) {
        // A new input and pad for each case keep one deflection from leaking into the next.
        Input input;
        GamepadMapping pad;
        pad.setAxis(c.axis, c.value);
        pad.apply(input);
        input.update();
        EXPECT_NEAR(input.getAxis(c.name), c.expected, 1e-5f) << c.name << " from " << c.value;
    }
}

TEST(GamepadMapping, FaceButtonsHoldJumpAndTheFireButtons) {
    const std::pair<GamepadButton, const char*> cases[] = {
        {GamepadButton::South, "Jump"},
        {GamepadButton::East, "Fire1"},
        {GamepadButton::West, "Fire2"},
        {GamepadButton::North, "Fire3"},
    };
    for (const auto& [button, name] : cases) {
        Input input;
        GamepadMapping pad;
        pad.setButton(button, true);
        pad.apply(input);
        input.update();
        EXPECT_TRUE(input.getButtonDown(name)) << name;
        // Checks the other three names too, so a button that also held a neighbour's name would
        // fail.
        for (const auto& [other, otherName] : cases) {
            if (other != button) {
                EXPECT_FALSE(input.getButton(otherName)) << name << " also held " << otherName;
            }
        }
        pad.setButton(button, false);
        // Letting go has to be applied and settled like the press; the up reading belongs to that
        // update.
        pad.apply(input);
        input.update();
        EXPECT_TRUE(input.getButtonUp(name)) << name;
    }
}

TEST(GamepadMapping, TheDpadSteersAtFullDeflectionAndCountsAsMovementButtons) {
    Input input;
    GamepadMapping pad;
    pad.setButton(GamepadButton::DpadUp, true);
    pad.setButton(GamepadButton::DpadLeft, true);
    pad.apply(input);
    input.update();
    // No dead zone or stretching here: a direction counts as a full 1. Up is positive, although a
    // stick pushed the same way reads negative.
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(input.getButtonDown("Vertical"));
    EXPECT_TRUE(input.getButtonDown("Horizontal"));
}

TEST(GamepadMapping, ADisconnectedPadReleasesEverything) {
    Input input;
    GamepadMapping pad;
    pad.setAxis(GamepadAxis::LeftX, 1.0f);
    pad.setButton(GamepadButton::South, true);
    pad.apply(input);
    input.update();
    // Clears the pad alone. The input keeps what it was last given until apply passes the empty
    // state on, so dropping that call would leave the stick and the jump stuck.
    pad.reset();
    pad.apply(input);
    input.update();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.getButton("Jump"));
    EXPECT_FALSE(input.getButton("Horizontal"));
}

}  // namespace
}  // namespace dw
