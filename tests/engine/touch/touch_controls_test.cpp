/*
 * Checks the ready-made touch controls: where their template lays them out on a 1280 x 720 canvas,
 * and that each control reaches its input. The fixture instantiates the template under the canvas,
 * and the tests find the parts by path. The disc texture is tested separately, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchControls.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

using test::UiTestScene;

class StandardControls : public testing::Test {
protected:
    StandardControls() {
        // Parented to the canvas, so the controls' anchors resolve against its 1280 x 720 area.
        root = scene.runtime.instantiate(touchControlsTemplate(), Vec3{0.0f}, kIdentity,
                                         &scene.canvasObject.transform());
    }
    // Refreshes the layout itself, so no frame has to run first. A missing object is reported as a
    // failure and gives an empty rect, which lets the test go on without a null access.
    Rect rectOf(const char* path) {
        SceneObject* o = scene.runtime.find(path);
        EXPECT_NE(o, nullptr) << path;
        const UiElement* e = o ? scene.ui().refreshLayout().find(*o) : nullptr;
        return e ? e->rect : Rect{};
    }
    UiTestScene scene;
    SceneObject* root = nullptr;
};

TEST_F(StandardControls, SitInTheirCornersAndThePadCoversTheRightHalf) {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rectOf("/Canvas/TouchControls/Pad"), (Rect{640, 0, 640, 720}));
    EXPECT_EQ(rectOf("/Canvas/TouchControls/Stick"), (Rect{40, 440, 240, 240}));
    // The right edge is 1090 + 150 = 1240 and the bottom 530 + 150 = 680, a margin of 40 to both
    // screen edges.
    EXPECT_EQ(rectOf("/Canvas/TouchControls/Fire1"), (Rect{1090, 530, 150, 150}));
    for (const char* name : {"Fire1", "Fire2", "Fire3", "Jump"}) {
        SceneObject* button = scene.runtime.find(std::string("/Canvas/TouchControls/") + name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->getComponent<TouchButton>()->buttonName, name);
        Rect r = rectOf((std::string("/Canvas/TouchControls/") + name).c_str());
        EXPECT_GE(r.x, 640.0f) << name;  // over the pad, inside the screen
        EXPECT_LE(r.xMax(), 1280.0f) << name;
        EXPECT_LE(r.yMax(), 720.0f) << name;
    }
    Rect stick = rectOf("/Canvas/TouchControls/Stick");
    EXPECT_EQ(rectOf("/Canvas/TouchControls/Stick/Knob").center(), stick.center());
}

TEST_F(StandardControls, EachButtonAndTheStickFeedTheirInput) {
    Input& input = scene.runtime.service<Input>();
    for (const char* name : {"Fire1", "Fire2", "Fire3", "Jump"}) {
        Vec2 at = rectOf((std::string("/Canvas/TouchControls/") + name).c_str()).center();
        // Finger 1 is used again for each button, so it must be lifted and a frame run before the
        // next one.
        scene.events().fingerDown(1, at);
        scene.step();
        EXPECT_TRUE(input.getButton(name)) << name;
        // The button lies over the pad, and its touch must not count as a drag.
        EXPECT_FALSE(input.getButton("Mouse X")) << name;
        scene.events().fingerUp(1, at);
        scene.step();
    }
    Vec2 centre = rectOf("/Canvas/TouchControls/Stick").center();
    scene.events().fingerDown(2, centre);
    scene.events().fingerMove(2, centre + Vec2{0, -90});
    scene.step();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    // Finger 2 still holds the stick, so the pad has to work beside it.
    scene.events().fingerDown(3, {800, 200});  // the pad
    scene.step();
    EXPECT_TRUE(input.getButton("Mouse X"));
}

TEST(TouchDisc, IsOpaqueInTheMiddleAndClearInTheCorners) {
    auto disc = touchDiscTexture();
    EXPECT_EQ(disc->getPixel(64, 64).a, 255);
    EXPECT_EQ(disc->getPixel(0, 0).a, 0);
    EXPECT_EQ(disc->getPixel(127, 127).a, 0);
    // Compares the pointers, so a second texture with equal pixels would fail.
    EXPECT_EQ(touchDiscTexture(), disc);  // made once
}

}  // namespace
}  // namespace dw
