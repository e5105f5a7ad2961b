// Procedural primitives: closed, consistently wound, normals pointing out.

#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace dw {
namespace {

// Runs one set of geometry checks over a table of generated shapes. The test builds a mesh,
// requires it to be valid and non-empty, then walks its triangles to check area, facing and
// normals while counting directed edges. The edge counts are judged after the walk, for closed
// shapes alone, and the bounding box is compared with the listed size last. A separate test looks
// shapes up by name.
struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 centre;  // a point inside, for the "faces point out" check
    bool closed;  // every edge shared by exactly two triangles, in opposite directions
    Vec3 size;
};

class PrimitiveShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShapes, AreWellFormedAndFaceOutwards) {
    const Shape& s = GetParam();
    auto mesh = s.make();
    ASSERT_TRUE(mesh);
    std::string reason;
    ASSERT_TRUE(mesh->isValid(&reason)) << reason;
    ASSERT_GT(mesh->triangleCount(), 0);

    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& idx = mesh->indices();
    // Edges are keyed by position, not by index, so corners that are separate vertices in the same
    // place count as one point.
    std::map<std::pair<Vec3, Vec3>, int,
             bool (*)(const std::pair<Vec3, Vec3>&, const std::pair<Vec3, Vec3>&)>
        edges([](const std::pair<Vec3, Vec3>& a, const std::pair<Vec3, Vec3>& b) {
            auto key = [](const std::pair<Vec3, Vec3>& e) {
                // Rounds to steps of 1e-4: 0.49999 and 0.50001 both become 5000, so tiny
                // differences do not split an edge.
                auto r = [](float f) { return static_cast<long>(std::lround(f * 1e4f)); };
                return std::tuple(r(e.first.x), r(e.first.y), r(e.first.z), r(e.second.x),
                                  r(e.second.y), r(e.second.z));
            };
            return key(a) < key(b);
        });
    for (int t = 0; t < mesh->triangleCount(); ++t) {
        Vec3 a = p[idx[t * 3]], b = p[idx[t * 3 + 1]], c = p[idx[t * 3 + 2]];
        Vec3 face = glm::cross(b - a, c - a);
        // This length is twice the triangle's area; a zero has to stop the test here, or
        // normalizing would give NaN.
        ASSERT_GT(glm::length(face), 0.0f) << s.name << " triangle " << t << " is degenerate";
        face = glm::normalize(face);
        Vec3 mid = (a + b + c) / 3.0f;
        // The centre must lie behind the face. For a quad lying at z = 0, a centre at z = 1 means
        // the face has to look along -z.
        EXPECT_GT(glm::dot(face, mid - s.centre), 0.0f)
            << s.name << " triangle " << t << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            // Smooth normals lean away from the face, so less than 90 degrees is asked for, not
            // equality.
            EXPECT_GT(glm::dot(n[idx[t * 3 + k]], face), 0.0f)
                << s.name << " normal disagrees with its face";
            EXPECT_NEAR(glm::length(n[idx[t * 3 + k]]), 1.0f, 1e-4f);
        }
        // Neighbours wound alike cross their common edge in opposite directions, giving (a, b)
        // once and (b, a) once. A flipped neighbour would give (a, b) twice.
        edges[{a, b}] += 1;
        edges[{b, c}] += 1;
        edges[{c, a}] += 1;
    }
    if (s.closed) {
        // A closed surface with one winding: each directed edge once, and its reverse once.
        for (const auto& [e, count] : edges) {
            EXPECT_EQ(count, 1) << s.name << ": an edge is used twice in one direction";
            auto reverse = edges.find({e.second, e.first});
            EXPECT_TRUE(reverse != edges.end()) << s.name << ": an open edge";
        }
    }
    Vec3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, s.size.x, 1e-3f) << s.name;
    EXPECT_NEAR(size.y, s.size.y, 1e-3f) << s.name;
    EXPECT_NEAR(size.z, s.size.z, 1e-3f) << s.name;
}

// The shape's name becomes the test's suffix, so it has to be unique and made of characters the
// test library accepts.
INSTANTIATE_TEST_SUITE_P(
    Render, PrimitiveShapes,
    ::testing::Values(
        Shape{"Cube", [] { return Primitives::box(); }, {0, 0, 0}, true, {1, 1, 1}},
        Shape{"Sphere", [] { return Primitives::sphere(); }, {0, 0, 0}, true, {1, 1, 1}},
        Shape{"Capsule", [] { return Primitives::capsule(); }, {0, 0, 0}, true, {1, 2, 1}},
        Shape{"Cylinder", [] { return Primitives::cylinder(); }, {0, 0, 0}, true, {1, 2, 1}},
        Shape{"Cone", [] { return Primitives::cone(); }, {0, 0.3f, 0}, true, {1, 1, 1}},
        Shape{"Plane", [] { return Primitives::gridPlane(); }, {0, -1, 0}, false, {10, 0, 10}},
        Shape{"Quad", [] { return Primitives::quad(); }, {0, 0, 1}, false, {1, 1, 0}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(Primitives, NamedPrimitivesAndUnknownNames) {
    for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"}) {
        EXPECT_TRUE(Primitives::byName(name)) << name;
    }
    EXPECT_FALSE(Primitives::byName("Teapot"));
}

}  // namespace
}  // namespace dw
