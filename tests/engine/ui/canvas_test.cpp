/*
 * Checks how a canvas turns a screen size into a scale factor, and how that factor then moves and
 * sizes the rects of the elements on it. The first tests ask a bare Canvas for its factor; the
 * others build a scene, change the screen, the canvas or an object, and read the result from a
 * fresh layout. The expected numbers rest on a reference resolution of 1280 x 720.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

using test::UiTestScene;

struct ScaleCase {
    Canvas::ScaleMode mode;
    float match;
    Vec2 screen;
    float expected;
};

TEST(CanvasScale, FollowsTheModeFromTheReferenceResolution) {
    // At 2560 x 1080 the width ratio is 2560 / 1280 = 2 and the height ratio 1080 / 720 = 1.5.
    // Match 0 takes the first and match 1 the second; Expand takes the smaller, so 800 x 1280
    // gives 800 / 1280 = 0.625.
    const ScaleCase cases[] = {
        {Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, {1280, 720}, 1.0f},
        {Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, {1920, 1080}, 1.5f},
        {Canvas::ScaleMode::MatchWidthOrHeight, 0.0f, {2560, 1080}, 2.0f},
        {Canvas::ScaleMode::MatchWidthOrHeight, 1.0f, {2560, 1080}, 1.5f},
        // Halfway between matching width (2) and height (1.5), geometrically.
        {Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, {2560, 1080}, std::sqrt(3.0f)},
        {Canvas::ScaleMode::Expand, 0.5f, {2560, 1080}, 1.5f},
        {Canvas::ScaleMode::Expand, 0.5f, {800, 1280}, 0.625f},
        {Canvas::ScaleMode::ConstantPixelSize, 0.5f, {2560, 1080}, 1.0f},
    };
    Runtime rt;
    Log::setEcho(false);
    auto& canvas = rt.createObject("Canvas").addComponent<Canvas>();
    for (const ScaleCase& c : cases) {
        canvas.scaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " match " << c.match << " at " << c.screen.x << "x"
            << c.screen.y;
    }
}

TEST(CanvasScale, ABrokenReferenceResolutionLeavesPixelsAsTheyAre) {
    Runtime rt;
    Log::setEcho(false);
    auto& canvas = rt.createObject("Canvas").addComponent<Canvas>();
    // NaN needs its own case: it fails every ordered comparison, so a plain test for "zero or
    // less" would let it through.
    for (Vec2 ref : {Vec2{0, 720}, Vec2{1280, -1}, Vec2{NAN, 720}}) {
        canvas.referenceResolution = ref;
        EXPECT_FLOAT_EQ(canvas.scaleFactor({1920, 1080}), 1.0f);
    }
}

class CanvasLayout : public testing::Test {
protected:
    // A panel 200 x 100 at (100, 50) from the top-left, and a button anchored to the
    // bottom-right corner, 40 units in from both edges.
    CanvasLayout() : panel(scene.image("Panel", {100, 50, 200, 100})) {
        SceneObject& corner = scene.image("Corner", {0, 0, 0, 0});
        auto* rt = corner.getComponent<RectTransform>();
        // With anchors and pivot all at 1, the position is the offset between the two bottom-right
        // corners, so negative values move inwards: the right edge lands at 1280 - 40 = 1240.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2{1.0f};
        rt->anchoredPosition = {-40.0f, -40.0f};
        rt->sizeDelta = {120.0f, 60.0f};
        cornerObject = &corner;
    }
    // Refreshes the layout on each call, so a change made just before shows without stepping a
    // frame. The object must be laid out, since find gives nullptr for a hidden one.
    Rect rectOf(const SceneObject& o) { return scene.ui().refreshLayout().find(o)->rect; }

    // Has to be declared before panel, which is initialised from it.
    UiTestScene scene;
    SceneObject& panel;
    SceneObject* cornerObject = nullptr;
};

TEST_F(CanvasLayout, AtTheReferenceResolutionCanvasUnitsArePixels) {
    EXPECT_EQ(rectOf(panel), (Rect{100, 50, 200, 100}));
    EXPECT_EQ(rectOf(*cornerObject), (Rect{1280 - 40 - 120, 720 - 40 - 60, 120, 60}));
}

TEST_F(CanvasLayout, OnABiggerScreenRectsScaleAndAnchorsHold) {
    scene.setScreen(1920, 1080);  // 1.5 times the reference
    EXPECT_EQ(rectOf(panel), (Rect{150, 75, 300, 150}));
    EXPECT_EQ(rectOf(*cornerObject), (Rect{1920 - 60 - 180, 1080 - 60 - 90, 180, 90}));
}

TEST_F(CanvasLayout, OnAWiderScreenTheCornerStaysInItsCorner) {
    scene.canvas.scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
    scene.canvas.matchWidthOrHeight = 1.0f;  // by height: 1080 / 720
    scene.setScreen(2560, 1080);
    EXPECT_EQ(rectOf(panel), (Rect{150, 75, 300, 150}));
    Rect corner = rectOf(*cornerObject);
    EXPECT_FLOAT_EQ(corner.xMax(), 2560 - 60);
    EXPECT_FLOAT_EQ(corner.yMax(), 1080 - 60);
}

TEST_F(CanvasLayout, ChildrenFollowTheirParentsRect) {
    SceneObject& child = scene.image("Child", {10, 20, 30, 40}, &panel);
    EXPECT_EQ(rectOf(child), (Rect{110, 70, 30, 40}));
    scene.setScreen(640, 360);  // half the reference
    EXPECT_EQ(rectOf(child), (Rect{55, 35, 15, 20}));
}

TEST_F(CanvasLayout, HiddenObjectsAndDisabledCanvasesAreNotLaidOut) {
    panel.setActive(false);
    EXPECT_EQ(scene.ui().refreshLayout().find(panel), nullptr);
    // Shown again first, so that the empty layout below can only come from the disabled canvas.
    panel.setActive(true);
    scene.canvas.setEnabled(false);
    EXPECT_TRUE(scene.ui().refreshLayout().elements().empty());
}

}  // namespace
}  // namespace dw
