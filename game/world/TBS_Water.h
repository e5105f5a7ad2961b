#pragma once
// TBS_Water: waves a low-polygon water surface. Every frame it rewrites the height of each vertex
// of its object's mesh from the vertex's rest position, a travelling sine wave plus a small
// wobble whose character is fixed per vertex (drawn from a generator seeded by the rest
// position) and whose motion follows the clock, then recomputes the normals so the facets catch
// the light as they tilt. Only heights change; x and z stay at rest.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/world/SurfaceRandom.h"

namespace dw {
class Mesh;
}

class TBS_Water : public dw::Component {
public:
    /// Amplitude of the travelling wave.
    float waveHeight = 1.0f;
    /// Angular speed of the travelling wave, radians per second.
    float speed = 1.0f;
    /// Phase change per unit of a vertex's rest x and y, radians per unit.
    float waveLength = 1.0f;
    /// Scale of the per-vertex wobble.
    float randomHeight = 0.2f;
    /// Speed of the per-vertex wobble.
    float randomSpeed = 5.0f;
    /// Added to a vertex's rest coordinates before its seed is formed.
    float noiseOffset = 20.0f;
    /// Rest positions of the vertices (mesh-local); taken from the mesh when left empty.
    std::vector<dw::Vec3> baseHeight;
    /// The positions written each frame: made once, on the first frame, and reused.
    std::vector<dw::Vec3> vertices;
    /// The object's own mesh (its renderer's copy), or null without one.
    dw::Mesh* mesh = nullptr;

    void awake() override;
    void update() override;

    /// The seed of a vertex at rest position (x, y): the whole part of
    /// (noiseOffset + x)² + (y + noiseOffset)².
    [[nodiscard]] static std::uint64_t seedOf(float x, float y, float noiseOffset) noexcept;

private:
    /// What a vertex drew from the generator, kept with the seed it drew it under: the draws
    /// follow from the seed alone, so they are drawn again only when a rest position changes.
    struct Draws {
        std::uint64_t seed = 0;
        float cosR1 = 0.0f;
        float sinR2 = 0.0f;
        bool drawn = false;
    };
    [[nodiscard]] const Draws& drawsFor(std::size_t i, std::uint64_t seed);

    SurfaceRandom random_;
    std::vector<Draws> draws_;
};
