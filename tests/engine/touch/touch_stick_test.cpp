/*
 * Steers the touch stick with simulated fingers and checks the axes, the axis buttons, the knob
 * and the arrow keys it drives. Offsets are taken from the stick's centre in canvas units, where
 * 100 is full deflection and y grows downwards, so a push up has a negative offset but a positive
 * "Vertical". Finger calls come first, then step(), then the reads.
 */
#include <gtest/gtest.h>

#include "tests/engine/touch/TouchTestScene.h"

namespace dw {
namespace {

using test::TouchTestScene;

TEST(TouchStick, TwoFingersDriveTheStickAndAButtonAtOnce) {
    TouchTestScene scene;
    Input& input = scene.input();
    scene.events().fingerDown(1, TouchTestScene::kStickCentre);
    scene.events().fingerMove(1, TouchTestScene::kStickCentre + Vec2{100, 0});
    scene.events().fingerDown(2, TouchTestScene::kJump);
    scene.step();
    // In the same frame as the fingers.
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
    EXPECT_TRUE(input.getButtonDown("Jump"));
    EXPECT_FALSE(input.getButton("Mouse X"));  // the pad under the button is not dragged

    // The same finger swings from right to up without lifting. "Horizontal" must fall back to 0
    // while the other finger keeps "Jump" held.
    scene.events().fingerMove(1, TouchTestScene::kStickCentre + Vec2{0, -100});
    scene.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(input.getButton("Jump"));

    scene.events().fingerUp(1, TouchTestScene::kStickCentre + Vec2{0, -100});
    scene.step();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
    // Lifting the stick's finger must not release what the second finger holds.
    EXPECT_TRUE(input.getButton("Jump"));
    scene.events().fingerUp(2, TouchTestScene::kJump);
    scene.step();
    EXPECT_TRUE(input.getButtonUp("Jump"));
    EXPECT_FALSE(input.getButton("Jump"));
}

// The dead zone works on each axis by itself, not on the length of the push. The diagonal case has
// length 100, yet each axis reads only (0.7071 - 0.15) / 0.85, about 0.655.
TEST(TouchStick, EachAxisHasADeadZoneAndTheRestIsStretched) {
    struct Case {
        Vec2 offset;  // canvas units from the centre, y down
        Vec2 expected;
    };
    // Maps 0.15 to 0 and 1 to 1, so the axis starts from zero at the edge of the dead zone instead
    // of jumping. For 0.2 it gives 0.05 / 0.85, about 0.059.
    auto stretched = [](float d) { return (d - 0.15f) / 0.85f; };
    const Case cases[] = {
        {{10, 0}, {0, 0}},
        {{15, 0}, {0, 0}},
        {{20, 0}, {stretched(0.2f), 0}},
        {{-60, 0}, {-stretched(0.6f), 0}},
        {{100, 0}, {1, 0}},
        {{250, 0}, {1, 0}},  // past the radius: full deflection
        {{0, -50}, {0, stretched(0.5f)}},
        {{0, 80}, {0, -stretched(0.8f)}},
        // Pushed up with a little sideways wobble: "Horizontal" stays exactly 0.
        {{8, -90}, {0, stretched(0.9f)}},
        {{70.7107f, -70.7107f}, {stretched(0.707107f), stretched(0.707107f)}},
    };
    // At 1.5 the screen is 1920 x 1080 and the centre moves to (255, 825). Scaling the offsets too
    // must give the same axis values.
    for (float scale : {1.0f, 1.5f}) {
        TouchTestScene scene;
        scene.setScreen(static_cast<int>(1280 * scale), static_cast<int>(720 * scale));
        Vec2 centre = TouchTestScene::kStickCentre * scale;
        for (const Case& c : cases) {
            scene.events().fingerDown(1, centre);
            scene.events().fingerMove(1, centre + c.offset * scale);
            scene.step();
            EXPECT_NEAR(scene.input().getAxis("Horizontal"), c.expected.x, 1e-4f)
                << c.offset.x << ", " << c.offset.y << " at scale " << scale;
            EXPECT_NEAR(scene.input().getAxis("Vertical"), c.expected.y, 1e-4f)
                << c.offset.x << ", " << c.offset.y << " at scale " << scale;
            // The axis doubles as a button that is held exactly while its value is not zero, so a
            // push inside the dead zone does not press it.
            EXPECT_EQ(scene.input().getButton("Horizontal"), c.expected.x != 0.0f);
            EXPECT_EQ(scene.input().getButton("Vertical"), c.expected.y != 0.0f);
            // Lifts the finger and runs a frame so that the next case starts from a stick at rest.
            scene.events().fingerUp(1, centre);
            scene.step();
        }
    }
}

TEST(TouchStick, TheKnobFollowsTheFingerWithinTheRadiusAndComesBack) {
    TouchTestScene scene;
    Vec2 rest = scene.knob.anchoredPosition;
    scene.events().fingerDown(1, TouchTestScene::kStickCentre);
    // The finger goes 300 units down, but the knob stops at the radius of 100 and the axis at -1.
    scene.events().fingerMove(1, TouchTestScene::kStickCentre + Vec2{0, 300});
    scene.step();
    EXPECT_EQ(scene.knob.anchoredPosition, rest + Vec2(0, 100));
    EXPECT_FLOAT_EQ(scene.input().getAxis("Vertical"), -1.0f);
    scene.events().fingerUp(1, TouchTestScene::kStickCentre);
    scene.step();
    EXPECT_EQ(scene.knob.anchoredPosition, rest);
}

TEST(TouchStick, OneFingerSteersAndTheSecondIsIgnored) {
    TouchTestScene scene;
    scene.events().fingerDown(1, TouchTestScene::kStickCentre + Vec2{50, 0});
    // If the second finger counted, its push to the left would cancel the first or turn the axis
    // negative.
    scene.events().fingerDown(2, TouchTestScene::kStickCentre + Vec2{-50, 0});
    scene.step();
    EXPECT_GT(scene.input().getAxis("Horizontal"), 0.0f);
    // The finger that was ignored must not release the stick when it lifts.
    scene.events().fingerUp(2, {0, 0});
    scene.step();
    EXPECT_GT(scene.input().getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(scene.stick.isHeld());
}

TEST(TouchStick, HidingTheControlsLetsGoOfTheirInput) {
    TouchTestScene scene;
    scene.events().fingerDown(1, TouchTestScene::kStickCentre + Vec2{100, 0});
    scene.events().fingerDown(2, TouchTestScene::kFire1);
    scene.step();
    ASSERT_TRUE(scene.input().getButton("Fire1"));
    // Neither finger has lifted, so hiding the controls alone has to clear the axis and the
    // button.
    scene.controls.setActive(false);  // a mission window opened
    scene.step();
    EXPECT_FLOAT_EQ(scene.input().getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(scene.input().getButton("Horizontal"));
    EXPECT_FALSE(scene.input().getButton("Fire1"));
    // The fingers still down come up later without effect.
    scene.controls.setActive(true);
    // The stick is visible again and the old finger moves to its far left, but only a new touch
    // may take hold of it.
    scene.events().fingerMove(1, TouchTestScene::kStickCentre + Vec2{-100, 0});
    scene.events().fingerUp(1, {0, 0});
    scene.events().fingerUp(2, {0, 0});
    scene.step();
    EXPECT_FLOAT_EQ(scene.input().getAxis("Horizontal"), 0.0f);
    // The fingers were still tracked while they had no effect, and both are forgotten once they
    // lift.
    EXPECT_EQ(scene.events().fingerCount(), 0);
}

TEST(TouchStick, HoldsItsLeftOrRightKeyWhilePushedThatWay) {
    TouchTestScene scene;
    scene.input();  // made before the first frame, as the game makes it
    scene.stick.leftKey = static_cast<int>(KeyCode::LeftArrow);
    scene.stick.rightKey = static_cast<int>(KeyCode::RightArrow);
    const Vec2 centre = TouchTestScene::kStickCentre;
    scene.events().fingerDown(1, centre);
    scene.events().fingerMove(1, centre + Vec2{80, 0});
    scene.step();
    EXPECT_TRUE(scene.input().getKeyDown(KeyCode::RightArrow));
    EXPECT_FALSE(scene.input().getKey(KeyCode::LeftArrow));

    // Across to the other side: one key lets go as the other goes down.
    scene.events().fingerMove(1, centre + Vec2{-80, 0});
    scene.step();
    EXPECT_TRUE(scene.input().getKeyUp(KeyCode::RightArrow));
    EXPECT_TRUE(scene.input().getKeyDown(KeyCode::LeftArrow));

    // Straight up (inside the dead zone sideways) holds neither.
    scene.events().fingerMove(1, centre + Vec2{5, -90});
    scene.step();
    EXPECT_FALSE(scene.input().getKey(KeyCode::LeftArrow));
    EXPECT_FALSE(scene.input().getKey(KeyCode::RightArrow));

    // A key changed while held is still let go with the finger.
    scene.events().fingerMove(1, centre + Vec2{-80, 0});
    scene.step();
    // The stick has to release the key it pressed, LeftArrow, and not the one the field names by
    // then.
    scene.stick.leftKey = static_cast<int>(KeyCode::A);
    scene.events().fingerUp(1, centre);
    scene.step();
    EXPECT_FALSE(scene.input().getKey(KeyCode::LeftArrow));
    EXPECT_FALSE(scene.input().getKey(KeyCode::A));
}

}  // namespace
}  // namespace dw
