/*
 * Puts fingers on touch buttons through the event system and reads the result from Input, as game
 * code would. Each test queues its finger calls, runs a frame with step(), and only then reads the
 * button state. Down and up are expected in the frame of the change, while getButton covers the
 * whole hold.
 */
#include <gtest/gtest.h>

#include "engine/touch/TouchFeed.h"
#include "tests/engine/touch/TouchTestScene.h"

namespace dw {
namespace {

using test::TouchTestScene;

TEST(TouchButton, HeldWhileAnyFingerIsOnIt) {
    TouchTestScene scene;
    Input& input = scene.input();
    scene.events().fingerDown(1, TouchTestScene::kFire1);
    // Ten units away is still inside the 100 x 100 button, so two fingers now hold it.
    scene.events().fingerDown(2, TouchTestScene::kFire1 + Vec2{10, 10});
    scene.step();
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    scene.events().fingerUp(1, TouchTestScene::kFire1);
    scene.step();
    EXPECT_TRUE(input.getButton("Fire1"));
    // Lifting one of two fingers is no release: the up edge must wait for the last one.
    EXPECT_FALSE(input.getButtonUp("Fire1"));
    scene.events().fingerUp(2, {0, 0});  // lifted anywhere
    scene.step();
    EXPECT_TRUE(input.getButtonUp("Fire1"));
}

TEST(TouchButton, TwoButtonsOfOneNameShareIt) {
    TouchTestScene scene;
    // Its rect runs from 600 to 700 both ways, so the finger at (650, 650) lands in its middle.
    auto& second =
        scene.image("Fire1Left", {600, 600, 100, 100}, &scene.controls).addComponent<TouchButton>();
    second.buttonName = "Fire1";
    scene.events().fingerDown(1, TouchTestScene::kFire1);
    scene.events().fingerDown(2, {650, 650});
    scene.step();
    scene.events().fingerUp(1, TouchTestScene::kFire1);
    scene.step();
    EXPECT_TRUE(scene.input().getButton("Fire1"));
    // The feed counts holders by name, not by button: two before the first finger lifts, one
    // after.
    EXPECT_EQ(scene.runtime.service<TouchFeed>().holders("Fire1"), 1);
    scene.events().fingerUp(2, {650, 650});
    scene.step();
    EXPECT_FALSE(scene.input().getButton("Fire1"));
}

TEST(TouchButton, TheMouseActsAsOneFinger) {
    TouchTestScene scene;
    scene.events().fingerMove(kMousePointerId, {10, 10});  // moves with no button down: nothing
    scene.events().fingerDown(kMousePointerId, TouchTestScene::kJump);
    scene.step();
    EXPECT_TRUE(scene.input().getButton("Jump"));
    scene.events().fingerUp(kMousePointerId, TouchTestScene::kJump);
    scene.step();
    EXPECT_FALSE(scene.input().getButton("Jump"));
}

TEST(TouchButton, ShowsItsPressedColourWhileHeld) {
    TouchTestScene scene;
    auto* image = scene.fire1.object().getComponent<Image>();
    scene.events().fingerDown(1, TouchTestScene::kFire1);
    scene.step();
    EXPECT_EQ(image->drawColor(), scene.fire1.pressedColor);
    scene.events().fingerUp(1, TouchTestScene::kFire1);
    scene.step();
    // The image's own colour was never overwritten, so letting go brings it back.
    EXPECT_EQ(image->drawColor(), image->color);
}

TEST(TouchButton, ScriptedPointersHoldItLikeAFinger) {
    TouchTestScene scene;
    // Finds the button by object name instead of by a screen point, and must hold it over several
    // frames until the matching pointerUpObject.
    EXPECT_TRUE(scene.events().pointerDownObject("Jump"));
    scene.step();
    EXPECT_TRUE(scene.input().getButtonDown("Jump"));
    scene.step(3);
    EXPECT_TRUE(scene.input().getButton("Jump"));
    EXPECT_TRUE(scene.events().pointerUpObject("Jump"));
    scene.step();
    EXPECT_TRUE(scene.input().getButtonUp("Jump"));
}

TEST(TouchButton, HoldsItsKeyWithItsButton) {
    TouchTestScene scene;
    scene.input();  // made before the first frame, as the game makes it
    auto& sprint =
        scene.image("Sprint", {600, 600, 100, 100}, &scene.controls).addComponent<TouchButton>();
    sprint.buttonName = "";  // a key alone
    sprint.key = static_cast<int>(KeyCode::LeftShift);
    // This button keeps its name as well, so one finger has to press both the key and "Fire1".
    scene.fire1.key = static_cast<int>(KeyCode::F1);
    scene.events().fingerDown(1, {650, 650});
    scene.events().fingerDown(2, TouchTestScene::kFire1);
    scene.step();
    EXPECT_TRUE(scene.input().getKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(scene.input().getKey(KeyCode::F1));
    EXPECT_TRUE(scene.input().getButton("Fire1"));
    scene.fire1.key = static_cast<int>(KeyCode::F2);  // changed while held: F1 is still let go
    scene.events().fingerUp(1, {650, 650});
    scene.events().fingerUp(2, TouchTestScene::kFire1);
    scene.step();
    EXPECT_TRUE(scene.input().getKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(scene.input().getKey(KeyCode::F1));
    // The new key was never pressed, so the release must not leave it held either.
    EXPECT_FALSE(scene.input().getKey(KeyCode::F2));
}

}  // namespace
}  // namespace dw
