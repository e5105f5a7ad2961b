// Mesh: vertex rewrites, flat and smooth normals, bounds, validity.

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"

namespace dw {
namespace {

// Checks that a mesh's derived data keeps up with its vertices: normals, bounds, version and
// validity. The tests start from a generated grid, a box or literal arrays, rewrite vertices or
// indices, and compare the results with values worked out here. Normals are asked for again after
// a rewrite, while the bounds test reads its box straight after setVertices. Vectors are compared
// component by component with a tolerance, because normalized results are rarely exact.
void expectNearVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Takes the cross product of two edges leaving the triangle's first corner, so swapping two of its
// indices flips the result. A triangle without area would give a zero vector and a NaN normal.
Vec3 faceNormal(const Mesh& m, int t) {
    const auto& p = m.vertices();
    const auto& i = m.indices();
    return glm::normalize(glm::cross(p[i[t * 3 + 1]] - p[i[t * 3]], p[i[t * 3 + 2]] - p[i[t * 3]]));
}

TEST(Mesh, FlatNormalsFollowARewrittenSurface) {
    // A low-polygon water sheet: every triangle its own vertices, heights rewritten.
    auto mesh = Primitives::gridPlane({4.0f, 4.0f, 4, 4, true});
    std::vector<Vec3> v = mesh->vertices();
    for (Vec3& p : v) p.y = 0.5f * std::sin(p.x * 1.3f) + 0.2f * p.z;
    mesh->setVertices(v);
    mesh->recalculateNormals(NormalMode::Flat);

    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    bool anyTilted = false;
    for (int t = 0; t < mesh->triangleCount(); ++t) {
        Vec3 face = faceNormal(*mesh, t);
        EXPECT_GT(face.y, 0.0f) << "triangle " << t << " faces down";
        for (int k = 0; k < 3; ++k)
            expectNearVec(mesh->normals()[mesh->indices()[t * 3 + k]], face);
        // A level sheet would give y = 1. The slope of 0.2 along z alone gives 1 / sqrt(1.04),
        // about 0.98, so a lost rewrite would leave anyTilted false.
        anyTilted = anyTilted || face.y < 0.99f;
    }
    EXPECT_TRUE(anyTilted);
    // Only heights changed: x and z stay where they were.
    auto rest = Primitives::gridPlane({4.0f, 4.0f, 4, 4, true});
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_FLOAT_EQ(mesh->vertices()[i].x, rest->vertices()[i].x);
        EXPECT_FLOAT_EQ(mesh->vertices()[i].z, rest->vertices()[i].z);
    }
}

TEST(Mesh, CopiedVerticesReuseTheMeshsStorage) {
    // A surface rewritten every frame: the same count keeps the arrays where they are.
    auto mesh = Primitives::gridPlane({4.0f, 4.0f, 4, 4, true});
    std::vector<Vec3> v = mesh->vertices();
    const std::vector<Vec2> uvs = mesh->uvs();
    mesh->recalculateNormals();
    const Vec3* positions = mesh->vertices().data();
    // Taken after a first recalculation, so the normals array already has its full size and the
    // second one has no reason to grow it.
    const Vec3* normals = mesh->normals().data();
    const std::uint32_t before = mesh->version();
    for (Vec3& p : v) p.y += 2.0f;

    mesh->copyVertices(v);
    mesh->recalculateNormals();

    EXPECT_EQ(mesh->vertices().data(), positions);
    EXPECT_EQ(mesh->normals().data(), normals);
    EXPECT_GT(mesh->version(), before);
    EXPECT_EQ(mesh->vertices(), v);
    EXPECT_EQ(mesh->uvs(), uvs);
    // The sheet starts level at y = 0, so raising it by 2 puts the lowest point of its box at 2.
    EXPECT_FLOAT_EQ(mesh->bounds().min.y, 2.0f);
}

TEST(Mesh, SmoothNormalsAverageTheFacesAroundAVertex) {
    // A roof: two slopes meeting at a ridge along Z. Ridge vertices are shared.
    Mesh roof("roof");
    // The first triangle's edges are (0, 0, 1) and (1, 1, 1), whose cross product is (-1, 1, 0):
    // up and to the left. Ridge vertex 2 touches one triangle of either slope and vertex 3 two of
    // either, all of equal area, so neither side outweighs the other.
    roof.set({{-1, 0, 0}, {-1, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}}, {}, {},
             {0, 1, 3, 0, 3, 2, 4, 3, 5, 4, 2, 3});  // mirrored slopes
    roof.recalculateNormals(NormalMode::Smooth);
    const float s = std::sqrt(0.5f);
    expectNearVec(roof.normals()[2], {0, 1, 0});  // ridge: the two slopes cancel sideways
    expectNearVec(roof.normals()[3], {0, 1, 0});
    expectNearVec(roof.normals()[0], {-s, s, 0});  // eaves: their own slope
    expectNearVec(roof.normals()[5], {s, s, 0});

    roof.recalculateNormals(NormalMode::Flat);
    for (Vec3 n : roof.normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh m;
    m.setVertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
    expectNearVec(m.bounds().min, {-1, -5, -7});
    expectNearVec(m.bounds().max, {4, 2, 6});
    Bounds moved = m.bounds().transformed(glm::translate(Mat4(1.0f), Vec3{10, 0, 0}));
    expectNearVec(moved.min, {9, -5, -7});
    // A NaN vertex does not poison the box.
    m.setVertices({{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 1, 1}});
    expectNearVec(m.bounds().max, {1, 1, 1});
}

TEST(Mesh, BadMeshesAreReportedNotDrawn) {
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        std::vector<std::uint32_t> indices;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"index past the end", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7}, "past the last"},
        {"dangling index", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, "multiple of 3"},
        {"NaN vertex", {{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}, {0, 1, 2}, "finite"},
    };
    for (const Case& c : cases) {
        Mesh m(c.what);
        m.setVertices(c.positions);
        m.setTriangles(c.indices);
        std::string reason;
        EXPECT_FALSE(m.isValid(&reason)) << c.what;
        // The expected text is a piece of the message, so the wording round it may change.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        m.recalculateNormals();  // skips what it cannot use, does not crash
        m.unshareVertices();
    }
    Mesh good;
    good.set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2});
    EXPECT_TRUE(good.isValid());
}

TEST(Mesh, ACopyIsItsOwnMesh) {
    auto a = Primitives::box();
    Mesh b(*a);
    EXPECT_NE(a->id(), b.id());
    // Collapses the copy to a point; if the two shared storage, the box's width of 1 would drop to
    // 0.
    b.setVertices(std::vector<Vec3>(b.vertices().size(), Vec3{0.0f}));
    EXPECT_GT(a->bounds().size().x, 0.9f);
}

}  // namespace
}  // namespace dw
