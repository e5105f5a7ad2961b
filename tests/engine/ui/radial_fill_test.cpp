/*
 * Checks the triangle fans that draw a partly filled gauge: a hub in the middle of the rect,
 * followed by rim points from the origin to the end of the sweep. Most tests build a fan directly
 * and compare its vertices, its area and sample points inside and outside it, using the small
 * geometry helpers at the top. The last one sets up a filled image in a scene and reads the fan
 * back from the UI's draw list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RadialFill.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

// A wide rect, so that angles measured in the rect's proportions show.
constexpr Rect kRect{0.0f, 0.0f, 200.0f, 100.0f};

// Sets just the shape of the fan; the other fields of the spec, such as uv, keep their defaults.
std::vector<Vertex2D> fill(float amount, FillOrigin origin = FillOrigin::Top,
                           bool clockwise = true) {
    RadialFillSpec spec;
    spec.rect = kRect;
    spec.amount = amount;
    spec.origin = origin;
    spec.clockwise = clockwise;
    std::vector<Vertex2D> out;
    appendRadialFill(spec, out);
    return out;
}

// Twice the signed area of the triangle a, b, c. The sign tells on which side of the line a-b the
// point c lies, and 0 means that it is on the line.
float cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

float fanArea(const std::vector<Vertex2D>& fan) {
    float area = 0.0f;
    // Vertex 0 belongs to each triangle, so n vertices make n - 2 of them. Writing i + 1 < size()
    // also copes with an empty fan, where size() - 1 would wrap around.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        area += std::abs(cross(fan[0].position, fan[i].position, fan[i + 1].position)) * 0.5f;
    }
    return area;
}

bool fanContains(const std::vector<Vertex2D>& fan, Vec2 p) {
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = cross(fan[0].position, fan[i].position, p);
        float d2 = cross(fan[i].position, fan[i + 1].position, p);
        float d3 = cross(fan[i + 1].position, fan[0].position, p);
        bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        // The point is inside unless two sides disagree. Zeros agree with either sign, so points
        // on an edge count as inside, and the winding of the fan does not matter.
        if (!(negative && positive)) return true;
    }
    return false;
}

void expectRim(const std::vector<Vertex2D>& fan, const std::vector<Vec2>& expected) {
    // Keeps the indexing below in range. A failed ASSERT leaves this helper only; the calling test
    // carries on.
    ASSERT_EQ(fan.size(), expected.size());
    for (std::size_t i = 0; i < fan.size(); ++i) {
        EXPECT_NEAR(fan[i].position.x, expected[i].x, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(fan[i].position.y, expected[i].y, 1e-3f) << "vertex " << i;
    }
}

TEST(RadialFill, EmptyAtZero) {
    // Zero, less than zero and NaN all give no vertices, not a fan without area. NaN is listed
    // because it is not caught by a comparison with zero.
    EXPECT_TRUE(fill(0.0f).empty());
    EXPECT_TRUE(fill(-0.5f).empty());
    EXPECT_TRUE(fill(NAN).empty());
}

TEST(RadialFill, AQuarterCoversTheTopRightRightAngleExactly) {
    auto fan = fill(0.25f);
    // Hub, top middle, top-right corner, right middle.
    expectRim(fan, {{100, 50}, {100, 0}, {200, 0}, {200, 50}});
    EXPECT_NEAR(fanArea(fan), 200.0f * 100.0f / 4.0f, 1e-2f);
    EXPECT_TRUE(fanContains(fan, {150, 25}));
    EXPECT_TRUE(fanContains(fan, {199, 1}));
    EXPECT_FALSE(fanContains(fan, {50, 25}));   // top-left quarter
    EXPECT_FALSE(fanContains(fan, {150, 75}));  // bottom-right quarter
}

TEST(RadialFill, SevenTenthsSweepsPastTheBottomLeftCorner) {
    auto fan = fill(0.7f);
    // 252 degrees clockwise from the top: through three corners, ending on the left edge below
    // the middle, where tan(252 - 270 degrees) of the half height lies.
    float endY = 50.0f + 50.0f * std::tan(18.0f * 3.14159265f / 180.0f);
    // Angles are taken as if the rect were a square and then stretched with it, so endY is 50 + 50
    // * 0.325 = 66.2. True degrees on this wide rect would give 50 + 100 * 0.325 = 82.5.
    expectRim(fan, {{100, 50}, {100, 0}, {200, 0}, {200, 100}, {0, 100}, {0, endY}});
    float expected = 2500.0f + 5000.0f + 5000.0f + 0.5f * (100.0f - endY) * 100.0f;
    // The four triangles add up to 2500 + 5000 + 5000 + 1688 = 14188, while 0.7 of the rect is
    // 14000: the area is not strictly proportional to the amount.
    EXPECT_NEAR(fanArea(fan), expected, 1e-1f);
    EXPECT_TRUE(fanContains(fan, {10, 95}));   // near the bottom-left corner
    EXPECT_FALSE(fanContains(fan, {10, 20}));  // the top-left stays empty
    EXPECT_FALSE(fanContains(fan, {5, 55}));   // just above the end of the sweep
}

TEST(RadialFill, FullCoversTheWholeRect) {
    auto fan = fill(1.0f);
    // Seven vertices: the hub, the start, the four corners, and the start once more to close the
    // last triangle.
    expectRim(fan, {{100, 50}, {100, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}, {100, 0}});
    EXPECT_NEAR(fanArea(fan), 200.0f * 100.0f, 1e-2f);
    EXPECT_EQ(fill(1.5f).size(), fan.size());  // clamped
}

TEST(RadialFill, OriginAndDirectionPickTheQuarter) {
    struct Case {
        FillOrigin origin;
        bool clockwise;
        Vec2 inside;
    };
    const Case cases[] = {
        {FillOrigin::Top, false, {50, 25}},    // top-left
        {FillOrigin::Right, true, {150, 75}},  // bottom-right
        {FillOrigin::Bottom, true, {50, 75}},  // bottom-left
        {FillOrigin::Left, true, {50, 25}},    // top-left
        {FillOrigin::Left, false, {50, 75}},   // bottom-left
    };
    for (const Case& c : cases) {
        auto fan = fill(0.25f, c.origin, c.clockwise);
        // A quarter turn runs from the middle of one edge to the middle of the next, so each case
        // covers 100 x 50 = 5000.
        EXPECT_NEAR(fanArea(fan), 5000.0f, 1e-2f);
        EXPECT_TRUE(fanContains(fan, c.inside))
            << static_cast<int>(c.origin) << " clockwise " << c.clockwise;
    }
}

TEST(RadialFill, TextureCoordinatesFollowTheSpriteRect) {
    RadialFillSpec spec;
    spec.rect = kRect;
    spec.uv = {0.5f, 0.0f, 1.0f, 0.5f};  // the top-right quarter of a texture
    spec.amount = 0.25f;
    std::vector<Vertex2D> fan;
    appendRadialFill(spec, fan);
    ASSERT_EQ(fan.size(), 4u);
    // uv holds two opposite corners, not a corner and a size, so the hub is at (0.5 + 1) / 2 =
    // 0.75 across and (0 + 0.5) / 2 = 0.25 down.
    EXPECT_FLOAT_EQ(fan[0].uv.x, 0.75f);  // hub: the middle of the sprite
    EXPECT_FLOAT_EQ(fan[0].uv.y, 0.25f);
    EXPECT_FLOAT_EQ(fan[2].uv.x, 1.0f);  // top-right corner
    EXPECT_FLOAT_EQ(fan[2].uv.y, 0.0f);
}

TEST(RadialFill, AFilledImageDrawsItsFanThroughTheUi) {
    test::UiTestScene scene;
    auto texture = std::make_shared<Texture2D>("gauge", 64, 64);
    auto sprite = std::make_shared<Sprite>("gauge", texture);
    auto& image = *scene.image("Gauge", {100, 100, 200, 100}).getComponent<Image>();
    image.sprite = sprite;
    image.type = Image::Type::Filled;
    image.fillAmount = 0.7f;
    image.color = {1.0f, 0.5f, 0.0f, 1.0f};
    scene.step();

    const UiDrawList& list = scene.ui().drawList();
    ASSERT_EQ(list.commands.size(), 1u);
    const UiDrawCommand& c = list.commands[0];
    EXPECT_EQ(c.type, UiDrawType::Fan);
    EXPECT_EQ(c.texture, texture.get());
    auto fan = list.fan(c);
    // Hub, start, the three corners passed and the end point make six, the same count as for the
    // bare 0.7 fan above.
    ASSERT_EQ(fan.size(), 6u);
    EXPECT_FLOAT_EQ(fan[0].position.x, 200.0f);  // the rect's centre
    EXPECT_FLOAT_EQ(fan[0].position.y, 150.0f);
    EXPECT_EQ(fan[3].position, (Vec2{300, 200}));  // bottom-right corner
    EXPECT_EQ(fan[0].color, image.color);

    // An empty fan must leave no draw command at all, rather than a command without vertices.
    image.fillAmount = 0.0f;
    scene.step();
    EXPECT_TRUE(scene.ui().drawList().commands.empty());
}

}  // namespace
}  // namespace dw
