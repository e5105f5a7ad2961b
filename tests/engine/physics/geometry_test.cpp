// Exact shape tests behind the queries and the trigger pass.

#include "engine/physics/Geometry.h"

#include <gtest/gtest.h>

namespace dw::geometry {
namespace {

// Half extents of 0.5 give a box with sides of 1. Turned 45 degrees about Y, its vertical edges
// reach 0.5 * sqrt(2) = 0.707 along X and Z, which is the figure the turned cases below are set
// around.
Box unitBox(Vec3 center, float degreesAboutY = 0.0f) {
    return {center, glm::mat3_cast(angleAxis(degreesAboutY, kUp)), Vec3{0.5f}};
}

// A sphere is a capsule whose two ends coincide, so the sphere cases also run the capsule code on
// an axis of zero length. A radius of 0 makes it a single point.
Capsule sphereAt(Vec3 c, float r) {
    return {c, c, r};
}

struct OverlapCase {
    const char* name;
    bool expected;
    bool actual;
};

// Most cases come in pairs just either side of contact, so a small error in a distance flips one
// of them. Exact contact counts as overlap: spheres of radius 1 with centers 2 apart, or box faces
// meeting at x = 0.5.
TEST(Geometry, OverlapTable) {
    const Triangle floorTri{{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
    // Each overlap is computed while the table is built. Sphere at a corner: from 0.9 the gap is
    // 0.4 * sqrt(3) = 0.69, beyond the radius of 0.6; from 0.8 it is 0.52, within it. Turned box:
    // at x = 1.2 its edge reaches 0.493, inside the other's face at 0.5; at 1.25 it stops at
    // 0.543. In the crossed case the edges lie at y = 0.707 and 0.743, and no face normal of
    // either box separates them, only the cross product of the two edges.
    const OverlapCase cases[] = {
        {"spheres apart", false, overlaps(sphereAt({0, 0, 0}, 1), sphereAt({2.01f, 0, 0}, 1))},
        {"spheres touching", true, overlaps(sphereAt({0, 0, 0}, 1), sphereAt({2, 0, 0}, 1))},
        {"sphere at a box corner, apart", false,
         overlaps(sphereAt({0.9f, 0.9f, 0.9f}, 0.6f), unitBox({0, 0, 0}))},
        {"sphere at a box corner, touching", true,
         overlaps(sphereAt({0.8f, 0.8f, 0.8f}, 0.6f), unitBox({0, 0, 0}))},
        {"point inside a box", true,
         overlaps(sphereAt({0.1f, 0.2f, 0.3f}, 0.0f), unitBox({0, 0, 0}))},
        {"capsule across a box", true,
         overlaps(Capsule{{-3, 0, 0}, {3, 0, 0}, 0.1f}, unitBox({0, 0, 0}))},
        {"capsule past a turned box", false,
         overlaps(Capsule{{-3, 0, 0.8f}, {3, 0, 0.8f}, 0.05f}, unitBox({0, 0, 0}, 45))},
        {"capsule grazing a turned box", true,
         overlaps(Capsule{{-3, 0, 0.7f}, {3, 0, 0.7f}, 0.05f}, unitBox({0, 0, 0}, 45))},
        {"parallel capsules apart", false,
         overlaps(Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f}, Capsule{{1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f})},
        {"crossing capsules", true,
         overlaps(Capsule{{-1, 0, 0}, {1, 0, 0}, 0.1f},
                  Capsule{{0, -1, 0.15f}, {0, 1, 0.15f}, 0.1f})},
        {"boxes face to face", true, overlaps(unitBox({0, 0, 0}), unitBox({1, 0, 0}))},
        {"boxes apart", false, overlaps(unitBox({0, 0, 0}), unitBox({1.01f, 0, 0}))},
        {"turned box reaching across", true,
         overlaps(unitBox({0, 0, 0}), unitBox({1.2f, 0, 0}, 45))},
        {"turned box short of it", false, overlaps(unitBox({0, 0, 0}), unitBox({1.25f, 0, 0}, 45))},
        {"edge to edge, crossed", false,
         overlaps(Box{{0, 0, 0}, glm::mat3_cast(angleAxis(45, kRight)), Vec3{0.5f}},
                  Box{{0, 1.45f, 0}, glm::mat3_cast(angleAxis(45, kForward)), Vec3{0.5f}})},
        {"sphere resting on a triangle", true, overlaps(sphereAt({0, 0.5f, 0}, 0.5f), floorTri)},
        {"sphere above a triangle", false, overlaps(sphereAt({0, 0.51f, 0}, 0.5f), floorTri)},
        {"sphere beside a triangle edge", false, overlaps(sphereAt({0, 0, -5.6f}, 0.5f), floorTri)},
        {"capsule through a triangle", true,
         overlaps(Capsule{{1, -1, 0}, {1, 1, 0}, 0.01f}, floorTri)},
        {"capsule lying above a triangle", false,
         overlaps(Capsule{{-9, 0.3f, 0}, {9, 0.3f, 0}, 0.25f}, floorTri)},
        {"box on a triangle", true, overlaps(unitBox({0, 0.5f, 0}), floorTri)},
        {"box above a triangle", false, overlaps(unitBox({0, 0.51f, 0}), floorTri)},
        {"turned box beside a triangle corner", false,
         overlaps(unitBox({0, 0, 5.8f}, 45), floorTri)},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name tells
    // which row failed.
    for (const OverlapCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(Geometry, RaysHitTheNearSurfaceOnly) {
    // One hit is reused throughout, so each successful cast is an ASSERT: after a miss, the checks
    // below it would read stale values.
    RayHit hit;
    ASSERT_TRUE(raycast({-5, 0, 0}, kRight, 100, sphereAt({0, 0, 0}, 1), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

    // Meets the side of the capsule at y = 0.5, so 5 - 0.5 = 4.5.
    ASSERT_TRUE(raycast({0, 5, 0}, -kUp, 100, Capsule{{-2, 0, 0}, {2, 0, 0}, 0.5f}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    ASSERT_TRUE(raycast({-5, 0, 0}, kRight, 100, Capsule{{-2, 0, 0}, {2, 0, 0}, 0.5f}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);  // along the axis: the end cap

    // The ray is off center in Y and Z, yet the normal must be purely that of the face at x = 0.5.
    ASSERT_TRUE(raycast({3, 0.2f, 0.1f}, -kRight, 100, unitBox({0, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);

    ASSERT_TRUE(raycast({0, -3, 0}, kUp, 100, Triangle{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);  // from below: the normal faces the ray

    // The surface is 4 away, just past the limit of 3.9.
    EXPECT_FALSE(raycast({-5, 0, 0}, kRight, 3.9f, sphereAt({0, 0, 0}, 1), hit));   // too short
    EXPECT_FALSE(raycast({0.1f, 0, 0}, kRight, 100, sphereAt({0, 0, 0}, 1), hit));  // starts inside
    EXPECT_FALSE(raycast({0.1f, 0, 0}, kRight, 100, unitBox({0, 0, 0}), hit));
    EXPECT_FALSE(raycast({0, 0.2f, 0}, kRight, 100, Capsule{{0, 0, 0}, {0, 1, 0}, 0.5f}, hit));
    EXPECT_FALSE(raycast({-5, 2, 0}, kRight, 100, unitBox({0, 0, 0}), hit));  // passes by
}

TEST(Geometry, SegmentDistances) {
    Vec3 c1, c2;
    // The segments cross at right angles, one unit apart in Y, so the nearest point on the first
    // is its middle, x = 0.5.
    EXPECT_NEAR(segmentSegmentDistanceSq({0, 0, 0}, {1, 0, 0}, {0.5f, 1, -1}, {0.5f, 1, 1}, c1, c2),
                1.0f, 1e-6f);
    EXPECT_NEAR(c1.x, 0.5f, 1e-6f);
    // The nearest point is the lower end, 1.5 beyond the box in both X and Y; the result is
    // squared, 2.25 + 2.25 = 4.5.
    EXPECT_NEAR(segmentBoxDistanceSq({2, 2, 0}, {2, 3, 0}, unitBox({0, 0, 0})), 1.5f * 1.5f * 2.0f,
                1e-5f);
    EXPECT_NEAR(segmentTriangleDistanceSq({0, 2, 0}, {0, 1, 0},
                                          Triangle{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}),
                1.0f, 1e-6f);
    // A sliver triangle still gives the distance to its edges.
    Vec3 q = closestPointOnTriangle({0, 1, 0}, Triangle{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    // The three corners lie on one line, so the triangle has no area to divide by. A NaN result
    // would fail this check too.
    EXPECT_NEAR(glm::length(q), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace dw::geometry
