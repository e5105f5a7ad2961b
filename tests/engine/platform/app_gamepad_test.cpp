// SdlGamepads: several controllers play at once through one mapping. The SDL cases use SDL's
// virtual controllers, which need no display and no device.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlGamepads.h"

namespace dw {
namespace {

// combine() folds one controller into a running result. An axis takes the value with the larger
// magnitude and keeps its sign: -0.8 beats 0.5, and -0.6 beats 0.2. Buttons are joined, so one
// holder is enough.
TEST(SdlGamepads, TheLargestDeflectionAndAnyHeldButtonWin) {
    GamepadMapping combined;
    GamepadMapping left;
    left.setAxis(GamepadAxis::LeftX, -0.8f);
    left.setAxis(GamepadAxis::RightY, 0.2f);
    left.setButton(GamepadButton::South, true);
    GamepadMapping right;
    right.setAxis(GamepadAxis::LeftX, 0.5f);
    right.setAxis(GamepadAxis::RightY, -0.6f);
    right.setButton(GamepadButton::East, true);

    SdlGamepads::combine(combined, left);
    SdlGamepads::combine(combined, right);
    EXPECT_FLOAT_EQ(combined.axis(GamepadAxis::LeftX), -0.8f);
    EXPECT_FLOAT_EQ(combined.axis(GamepadAxis::RightY), -0.6f);
    EXPECT_EQ(combined.axis(GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_TRUE(combined.button(GamepadButton::South));
    EXPECT_TRUE(combined.button(GamepadButton::East));
    EXPECT_FALSE(combined.button(GamepadButton::West));
    // A controller at rest takes nothing away.
    SdlGamepads::combine(combined, GamepadMapping{});
    EXPECT_TRUE(combined.button(GamepadButton::South));
}

// SDL's game controller subsystem with virtual controllers attached for one test.
class VirtualControllers : public testing::Test {
protected:
    // A skip here still leads to TearDown, so the flag is set only once SDL has started; otherwise
    // TearDown would quit a subsystem that this test never started.
    void SetUp() override {
        Log::setEcho(false);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no game controller subsystem: " << SDL_GetError();
        initialised_ = true;
    }
    void TearDown() override {
        // The order runs from user to owner: the pads let go of their controllers, then the test's
        // own handles close, then the devices are detached, and the subsystem quits last.
        pads.closeAll();
        for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    /// A virtual controller with the standard axes and buttons; its device index.
    int attach() {
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        EXPECT_TRUE(SDL_IsGameController(index));
        // Kept open for the whole test, because setting a virtual axis or button and asking for
        // the instance id need this handle and not the device index.
        joysticks_.push_back(SDL_JoystickOpen(index));
        return index;
    }
    SDL_Joystick* joystick(int n) { return joysticks_[static_cast<std::size_t>(n)]; }
    // SDL names a controller in two ways: open() takes the device index that attach() returns,
    // close() takes this instance id. The argument is the order of attaching, starting from 0.
    std::int32_t instanceId(int n) { return SDL_JoystickInstanceID(joystick(n)); }

    SdlGamepads pads;

private:
    bool initialised_ = false;
    std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(VirtualControllers, EveryControllerPlaysAndAnUnpluggedOneRests) {
    int first = attach();
    int second = attach();
    ASSERT_TRUE(pads.open(first));
    ASSERT_TRUE(pads.open(second));
    // Opening the same device again succeeds but must not add a second entry, so the count stays
    // at 2.
    EXPECT_TRUE(pads.open(first)) << "announced twice";
    EXPECT_EQ(pads.count(), 2);

    // 32767 is the top of SDL's signed 16-bit axis range and reads as 1.0. The stick moves on one
    // controller and the button is pressed on the other, so a single mapping holding both proves
    // the merge.
    SDL_JoystickSetVirtualAxis(joystick(0), SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(joystick(1), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // Values set on a virtual controller take effect only at an SDL update; without this call
    // read() would still find both at rest.
    SDL_GameControllerUpdate();

    GamepadMapping mapping;
    pads.read(mapping);
    EXPECT_FLOAT_EQ(mapping.axis(GamepadAxis::LeftX), 1.0f);
    EXPECT_TRUE(mapping.button(GamepadButton::South));
    Input input;
    mapping.apply(input);
    input.update();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(input.getButton("Jump"));

    pads.close(instanceId(1));
    pads.close(12345);  // never plugged in
    EXPECT_EQ(pads.count(), 1);
    // The mapping still holds the pressed button from the last read. It must come back released,
    // so read() starts afresh and does not add to what is there, as combine() does.
    pads.read(mapping);
    EXPECT_FALSE(mapping.button(GamepadButton::South));
    EXPECT_FLOAT_EQ(mapping.axis(GamepadAxis::LeftX), 1.0f);
    // Applying the new state and updating turns the vanished controller's held button into a
    // release, so "Jump" does not stay pressed after unplugging.
    mapping.apply(input);
    input.update();
    EXPECT_TRUE(input.getButtonUp("Jump"));

    // With no controller left, a read gives the stick at rest instead of keeping its last
    // deflection of 1.0.
    pads.closeAll();
    pads.read(mapping);
    EXPECT_EQ(mapping.axis(GamepadAxis::LeftX), 0.0f);
}

}  // namespace
}  // namespace dw
