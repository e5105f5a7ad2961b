// The waving sea: heights from the rest positions, a wobble fixed per vertex, normals that
// follow, and the game's shared generator left alone.

#include "game/world/TBS_Water.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/world/SeaMeshes.h"

namespace {

using dw::Vec3;

// A power of two is exact in binary, so adding up frame times brings in no rounding.
constexpr float kDt = 1.0f / 32.0f;

class WaterSurface : public testing::Test {
protected:
    WaterSurface() { dw::Log::setEcho(false); }

    /// A surface object with its own mesh; `configure` sets the water's fields before it wakes.
    TBS_Water& surface(std::shared_ptr<dw::Mesh> mesh,
                       const std::function<void(TBS_Water&)>& configure = {}) {
        // The scope holds back waking until the function returns. The water reads its rest
        // positions from the renderer's mesh as it wakes, so mesh and fields must be in place by
        // then; rest positions set in `configure` are kept.
        dw::BuildScope scope(rt);
        dw::SceneObject& o = rt.createObject("Sea");
        renderer = &o.addComponent<dw::MeshRenderer>();
        renderer->sharedMesh = std::move(mesh);
        water = &o.addComponent<TBS_Water>();
        if (configure) configure(*water);
        return *water;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
    // These are the vertices of the renderer's own copy, which the water rewrites; the mesh passed
    // to surface() doesn't change.
    const std::vector<Vec3>& shown() { return renderer->mesh()->vertices(); }

    dw::Runtime rt;
    dw::MeshRenderer* renderer = nullptr;
    TBS_Water* water = nullptr;
};

TEST_F(WaterSurface, TakesItsRestPositionsFromItsOwnMesh) {
    auto shared = dw::Primitives::gridPlane({4.0f, 4.0f, 4, 4, true});
    surface(shared);
    EXPECT_EQ(water->mesh, renderer->mesh());
    EXPECT_NE(water->mesh, shared.get()) << "the renderer's own copy, not the shared mesh";
    EXPECT_EQ(water->baseHeight, shared->vertices());
    // The working array is filled by the first frame, not on waking.
    EXPECT_TRUE(water->vertices.empty());
    step();
    EXPECT_EQ(water->vertices.size(), water->baseHeight.size());
    EXPECT_EQ(shared->vertices(), water->baseHeight) << "the shared mesh stays at rest";
}

TEST_F(WaterSurface, WithoutWavesOrWobbleAFlatSurfaceStaysFlat) {
    surface(dw::Primitives::gridPlane({4.0f, 4.0f, 4, 4, true}), [](TBS_Water& w) {
        // With both heights at 0 the wave term is 0 and the wobble is the sine of 0, so the
        // heights can be compared exactly.
        w.waveHeight = 0.0f;
        w.randomHeight = 0.0f;
    });
    step(20);
    for (const Vec3& p : shown()) EXPECT_EQ(p.y, 0.0f);
    for (const Vec3& n : renderer->mesh()->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

TEST_F(WaterSurface, HeightsFollowTheWaveAndTheWobbleOfEachVertex) {
    // The formula written out for a few rest positions at a known time.
    surface(dw::Primitives::gridPlane({4.0f, 4.0f, 2, 2, false}), [](TBS_Water& w) {
        w.waveHeight = 0.5f;
        w.speed = 2.0f;
        w.waveLength = 0.7f;
        w.randomHeight = 0.3f;
        w.randomSpeed = 4.0f;
        w.noiseOffset = 20.0f;
        // A grid of 2 by 2 cells with shared corners has 3 * 3 = 9 vertices, and the rest
        // positions must match that count.
        w.baseHeight = {{0.0f, 0.0f, 0.0f}, {1.5f, 0.25f, -2.0f}, {-3.0f, -0.5f, 7.0f},
                        {2.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 9.0f},   {0.0f, 1.0f, 0.0f},
                        {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f},   {-1.0f, 0.0f, 3.0f}};
    });
    step(10);
    const float t = rt.time().time();
    SurfaceRandom reference;
    for (std::size_t i = 0; i < water->baseHeight.size(); ++i) {
        const Vec3 rest = water->baseHeight[i];
        // Seeding anew for each vertex makes its wobble independent of the order of the vertices.
        // The order of the two draws matters: the first sets the wobble's size, the second its
        // pace.
        reference.seed(TBS_Water::seedOf(rest.x, rest.y, 20.0f));
        const float r1 = reference.value();
        const float r2 = reference.value();
        // For the second vertex at t = 0.3125 the wave's phase is 0.625 + 1.05 + 0.175 = 1.85,
        // which gives 0.25 + 0.5 * sin(1.85), about 0.73, before the wobble is added.
        const float expected = rest.y + 0.5f * std::sin(t * 2.0f + rest.x * 0.7f + rest.y * 0.7f) +
                               std::sin(std::cos(r1) * 0.3f * std::cos(t * 4.0f * std::sin(r2)));
        EXPECT_NEAR(shown()[i].y, expected, 1e-5f) << "vertex " << i;
        EXPECT_EQ(shown()[i].x, rest.x);
        EXPECT_EQ(shown()[i].z, rest.z);
    }
}

TEST_F(WaterSurface, ARestPositionMovedLaterWobblesByItsNewSeed) {
    surface(dw::Primitives::gridPlane({4.0f, 4.0f, 1, 1, false}), [](TBS_Water& w) {
        w.waveHeight = 0.0f;
        w.baseHeight = {
            {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 3.0f}, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 3.0f}};
    });
    step(3);
    // Wobble constants kept from earlier frames must be drawn again once a rest position changes.
    // With an offset of 20, moving x from 1 to 5 takes the seed from 441 + 400 = 841 to 625 + 400
    // = 1025.
    water->baseHeight[0] = {5.0f, 0.0f, 0.0f};  // now in step with vertex 2, not vertex 1
    water->baseHeight[1].y = 0.0f;
    for (int k = 0; k < 10; ++k) {
        step();
        EXPECT_EQ(shown()[0].y, shown()[2].y);
    }
    EXPECT_EQ(shown()[0].x, 5.0f);
}

TEST_F(WaterSurface, TheSeedIsTheWholePartOfTheSquaredOffsets) {
    // Both offsets are 20, so the sum is 400 + 400.
    EXPECT_EQ(TBS_Water::seedOf(0.0f, 0.0f, 20.0f), 800u);
    EXPECT_EQ(TBS_Water::seedOf(1.5f, 0.25f, 20.0f), 872u);  // 462.25 + 410.0625
    EXPECT_EQ(TBS_Water::seedOf(-20.0f, -20.0f, 20.0f), 0u);
    EXPECT_EQ(TBS_Water::seedOf(std::nanf(""), 0.0f, 20.0f), 0u) << "a broken vertex, no crash";
    // The square overflows a float. Converting a value outside the integer's range is undefined in
    // C++, so such sums give seed 0 instead.
    EXPECT_EQ(TBS_Water::seedOf(1e30f, 0.0f, 20.0f), 0u);
}

// Rest z takes no part in the seed or the wave, so corners that differ only in z stay level with
// each other.
TEST_F(WaterSurface, VerticesWithEqualRestXAndYMoveTogetherOthersWobbleApart) {
    // Two corners of one column (same x and y, other z) and a third elsewhere.
    surface(dw::Primitives::gridPlane({4.0f, 4.0f, 1, 1, false}), [](TBS_Water& w) {
        w.waveHeight = 0.0f;  // the wobble alone
        w.baseHeight = {
            {1.0f, 0.0f, -5.0f}, {1.0f, 0.0f, 8.0f}, {3.0f, 0.4f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    });
    bool apart = false;
    for (int k = 0; k < 30; ++k) {
        step();
        EXPECT_EQ(shown()[0].y, shown()[1].y) << "frame " << k;
        // The rest height of 0.4 is taken off so that only the wobbles are compared. Two different
        // wobbles can cross for a moment, so one frame apart is enough, while the equal pair must
        // match in every frame.
        apart = apart || std::abs((shown()[2].y - 0.4f) - shown()[3].y) > 1e-4f;
    }
    EXPECT_TRUE(apart) << "other rest positions draw other wobble constants";
}

TEST_F(WaterSurface, OnlyHeightsChangeAndTheNormalsTiltWithTheFacets) {
    auto sea = SeaMeshes::byName("sea_surface");
    surface(sea);
    step(7);
    const auto& now = shown();
    ASSERT_EQ(now.size(), sea->vertices().size());
    bool tilted = false;
    bool moved = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].x, sea->vertices()[i].x);
        EXPECT_EQ(now[i].z, sea->vertices()[i].z);
        moved = moved || now[i].y != sea->vertices()[i].y;
    }
    const auto& normals = renderer->mesh()->normals();
    const auto& indices = renderer->mesh()->indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        // The cross product follows the index order, which decides the side the normal points to.
        // Every corner can carry its facet's exact normal because facets share no vertices.
        const Vec3 face = glm::normalize(glm::cross(now[indices[t + 1]] - now[indices[t]],
                                                    now[indices[t + 2]] - now[indices[t]]));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(glm::dot(normals[indices[t + k]], face), 1.0f, 1e-4f);
        // A y below 0.999 means a tilt of more than about 2.6 degrees.
        tilted = tilted || face.y < 0.999f;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(tilted);
}

TEST_F(WaterSurface, TheWorkingArrayIsMadeOnceAndReused) {
    surface(SeaMeshes::byName("sea_surface"));
    step();
    // The addresses are taken after the first frame, since the working array is empty before it.
    // Unchanged addresses later mean that no frame allocated the arrays again.
    const Vec3* working = water->vertices.data();
    const Vec3* inMesh = renderer->mesh()->vertices().data();
    step(5);
    EXPECT_EQ(water->vertices.data(), working);
    EXPECT_EQ(renderer->mesh()->vertices().data(), inMesh);
}

TEST_F(WaterSurface, TheGamesSharedGeneratorIsLeftAlone) {
    dw::Runtime other;
    surface(SeaMeshes::byName("sea_surface"));
    // Both generators start from one seed and only this runtime is stepped, so a single draw by
    // the water would shift its sequence against the other.
    rt.random().seed(77);
    other.random().seed(77);
    step(3);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rt.random().value(), other.random().value());
}

TEST_F(WaterSurface, RestPositionsThatDoNotFitTheMeshLeaveItStillWithALogLine) {
    // Clearing the log keeps a line from an earlier test from satisfying the check at the end.
    dw::Log::clear();
    surface(dw::Primitives::gridPlane({4.0f, 4.0f, 1, 1, false}), [](TBS_Water& w) {
        w.baseHeight = {{0.0f, 0.0f, 0.0f}};
    });
    const std::vector<Vec3> before = shown();
    step(3);
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(dw::Log::contains("TBS_Water on \"Sea\": 1 rest positions for a mesh of 4"));
}

TEST_F(WaterSurface, WithoutAMeshItDoesNothing) {
    {
        dw::BuildScope scope(rt);
        water = &rt.createObject("Bare").addComponent<TBS_Water>();
    }
    step(3);
    EXPECT_EQ(water->mesh, nullptr);
    EXPECT_TRUE(water->vertices.empty());
}

TEST(SeaMesh, IsALowPolygonSheetOfFacetsWithoutGaps) {
    auto sea = SeaMeshes::byName("sea_surface");
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(SeaMeshes::byName("sea"), nullptr);
    constexpr int kCells = SeaMeshes::kCells;
    // Each cell is two triangles with three corners of their own.
    EXPECT_EQ(sea->vertexCount(), kCells * kCells * 6);
    EXPECT_NEAR(sea->bounds().size().x, SeaMeshes::kSize, 1e-4f);
    EXPECT_NEAR(sea->bounds().size().z, SeaMeshes::kSize, 1e-4f);
    EXPECT_LE(sea->bounds().max.y, SeaMeshes::kRestRipple);
    EXPECT_GE(sea->bounds().min.y, -SeaMeshes::kRestRipple);
    // Corners at one place have one height, so the facets meet.
    std::map<std::pair<float, float>, float> heights;
    std::set<float> distinct;
    for (const Vec3& p : sea->vertices()) {
        // The first corner at a place records its height and later ones are compared with it. The
        // float keys match only if neighbouring facets have exactly equal x and z.
        auto [it, fresh] = heights.try_emplace({p.x, p.z}, p.y);
        if (!fresh) {
            EXPECT_EQ(it->second, p.y);
        }
        distinct.insert(p.y);
    }
    // One place per grid point: corners that failed to coincide would add places and show up as a
    // higher count.
    EXPECT_EQ(heights.size(), static_cast<std::size_t>((kCells + 1) * (kCells + 1)));
    EXPECT_GT(distinct.size(), 100u) << "the corners are set at rest heights of their own";
}

}  // namespace
