/*
 * Checks how anchors, pivot, position and size delta combine into an element's rect inside a given
 * parent rect. Each table row sets these five values on a fresh RectTransform, asks it for its
 * rect in one fixed parent, and compares the four numbers of the answer. No canvas or scaling
 * takes part, so a failure here points at the placement arithmetic itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace dw {
namespace {

struct RectCase {
    const char* name;
    // Anchors and pivot are fractions of the parent and of the element; position and size delta
    // are in units. The size is the anchor span times the parent's size plus the size delta: inset
    // by 20, the width is 1 * 400 - 40 = 360.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // The pivot point sits at the parent's origin, plus the pivot's place between the anchors,
    // plus the position; the rect then starts pivot * size before it. For the right half, the
    // point is 100 + 0.75 * 400 = 400 and x is 400 - 0.5 * 200 = 300.
    Rect expected;
};

class RectTransformLayout : public testing::TestWithParam<RectCase> {};

TEST_P(RectTransformLayout, PlacesTheElementInItsParent) {
    const RectCase& c = GetParam();
    // Needed only because a component has to live on an object; each case gets its own runtime, so
    // no values carry over from one row to the next.
    Runtime rt;
    auto& t = rt.createObject("E").addComponent<RectTransform>();
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.anchoredPosition;
    t.sizeDelta = c.sizeDelta;
    // The parent starts away from (0, 0) and is not square, so leaving out its origin or mixing up
    // the axes would show in the results.
    Rect r = t.rectIn({100.0f, 50.0f, 400.0f, 200.0f});
    // Compared field by field, so that a failure tells both the case and the number that is off,
    // and with a tolerance for float rounding.
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
    EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
    EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
}

// The parent is (100, 50) 400 x 200; y runs down.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformLayout,
                         testing::Values(RectCase{"centred by default",
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0, 0},
                                                  {100, 100},
                                                  {250, 100, 100, 100}},
                                         RectCase{"top-left corner, pivot top-left",
                                                  {0, 0},
                                                  {0, 0},
                                                  {0, 0},
                                                  {10, 20},
                                                  {30, 40},
                                                  {110, 70, 30, 40}},
                                         RectCase{
                                             "bottom-right corner, pivot bottom-right, moved in",
                                             {1, 1},
                                             {1, 1},
                                             {1, 1},
                                             {-10, -10},
                                             {50, 20},
                                             {440, 220, 50, 20}},
                                         RectCase{"stretched over the parent",
                                                  {0, 0},
                                                  {1, 1},
                                                  {0.5f, 0.5f},
                                                  {0, 0},
                                                  {0, 0},
                                                  {100, 50, 400, 200}},
                                         RectCase{"stretched and inset by 20",
                                                  {0, 0},
                                                  {1, 1},
                                                  {0.5f, 0.5f},
                                                  {0, 0},
                                                  {-40, -40},
                                                  {120, 70, 360, 160}},
                                         RectCase{"right half, full height",
                                                  {0.5f, 0},
                                                  {1, 1},
                                                  {0.5f, 0.5f},
                                                  {0, 0},
                                                  {0, 0},
                                                  {300, 50, 200, 200}},
                                         RectCase{"bottom band 30 high",
                                                  {0, 1},
                                                  {1, 1},
                                                  {0.5f, 1},
                                                  {0, 0},
                                                  {0, 30},
                                                  {100, 220, 400, 30}}));

}  // namespace
}  // namespace dw
