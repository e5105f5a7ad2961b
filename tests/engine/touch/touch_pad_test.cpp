/*
 * Drags fingers over the touch pad and checks the mouse axes and the "Mouse X" button that come
 * out of it. Movement is collected between frames and read after step(), so an axis shows one
 * frame's motion while the button shows the hold.
 */
#include <gtest/gtest.h>

#include "tests/engine/touch/TouchTestScene.h"

namespace dw {
namespace {

using test::TouchTestScene;

TEST(TouchPad, ADragTurnsLikeTheMouseAndHoldsMouseX) {
    TouchTestScene scene;
    Input& input = scene.input();
    scene.events().fingerDown(4, {900, 300});
    scene.step();
    EXPECT_TRUE(input.getButtonDown("Mouse X"));
    // Touching down sets the starting point and is no motion yet.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);

    // 10 units right and 6 up within one frame, at 0.05 per unit.
    scene.events().fingerMove(4, {905, 296});
    // Both moves count: 5 + 5 = 10 across gives 0.5, and 4 + 2 = 6 up gives 0.3. Screen y grows
    // downwards, so a falling y turns upwards.
    scene.events().fingerMove(4, {910, 294});
    scene.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 0.3f);

    scene.step();  // the finger rests: no turn, still held
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 0.0f);
    EXPECT_TRUE(input.getButton("Mouse X"));

    // From 910 back to 906 is -4 units, times 0.05 is -0.2.
    scene.events().fingerUp(4, {906, 294});
    scene.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), -0.2f);  // the last stretch still turns
    EXPECT_TRUE(input.getButtonUp("Mouse X"));
    scene.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
}

TEST(TouchPad, MotionIsMeasuredInCanvasUnits) {
    TouchTestScene scene;
    // The canvas is scaled by 1920 / 1280 = 1.5, so the same finger travel in canvas units must
    // turn equally far on any screen size.
    scene.setScreen(1920, 1080);
    scene.events().fingerDown(1, {1400, 400});
    scene.events().fingerMove(1, {1415, 400});  // 15 pixels are 10 units here
    scene.step();
    EXPECT_FLOAT_EQ(scene.input().getAxis("Mouse X"), 0.5f);
}

TEST(TouchPad, OnlyTheRightHalfDragsAndTheButtonsOverItWin) {
    TouchTestScene scene;
    scene.events().fingerDown(1, {500, 200});  // left half, off the stick
    scene.step();
    EXPECT_FALSE(scene.input().getButton("Mouse X"));
    scene.events().fingerDown(2, TouchTestScene::kFire1);
    // These 20 units would turn by 1.0 if the pad received them.
    scene.events().fingerMove(2, TouchTestScene::kFire1 + Vec2{20, 0});
    scene.step();
    EXPECT_TRUE(scene.input().getButton("Fire1"));
    EXPECT_FALSE(scene.input().getButton("Mouse X"));
    EXPECT_FLOAT_EQ(scene.input().getAxis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace dw
