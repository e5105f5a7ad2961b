/*
 * Remembers the mesh's rest positions when the object wakes, then computes each frame's heights
 * from them and not from the previous frame, so errors do not build up. Each vertex adds a shared
 * sine wave and its own wobble, whose two random factors are cached per vertex. The finished
 * positions are copied to the mesh before its normals are recomputed.
 */
#include "game/world/TBS_Water.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void TBS_Water::awake() {
    auto* renderer = getComponent<dw::MeshRenderer>();
    mesh = renderer ? renderer->mesh() : nullptr;
    if (!mesh) return;
    // Positions already filled in are kept, which is why their number may differ from the mesh's.
    if (baseHeight.empty()) baseHeight = mesh->vertices();
    if (baseHeight.size() != mesh->vertices().size()) {
        dw::Log::warning(
            "TBS_Water on \"{}\": {} rest positions for a mesh of {} vertices; the "
            "surface stays still",
            object().name(), baseHeight.size(), mesh->vertices().size());
    }
}

std::uint64_t TBS_Water::seedOf(float x, float y, float noiseOffset) noexcept {
    const float a = noiseOffset + x;
    const float b = y + noiseOffset;
    const float sum = a * a + b * b;
    // A surface far out or broken (not finite) still gets a seed rather than an undefined cast.
    if (!(sum < 1.8e19f)) return 0;
    // The fraction is dropped: with offset 20, a vertex at (1, 0) gives 441 + 400 = 841. Vertices
    // whose sums share a whole part get the same wobble. The limit above lies just below 2^64, the
    // end of the type's range.
    return static_cast<std::uint64_t>(sum);
}

const TBS_Water::Draws& TBS_Water::drawsFor(std::size_t i, std::uint64_t seed) {
    Draws& d = draws_[i];
    // Zero is a valid seed, so the drawn flag is what tells a fresh entry from one drawn under
    // seed 0.
    if (!d.drawn || d.seed != seed) {
        random_.seed(seed);
        const float r1 = random_.value();
        const float r2 = random_.value();
        d = {seed, std::cos(r1), std::sin(r2), true};
    }
    return d;
}

void TBS_Water::update() {
    // Also guards the indexing below if the mesh's vertex count changes after waking.
    if (!mesh || static_cast<std::size_t>(mesh->vertexCount()) != baseHeight.size()) return;
    if (vertices.size() != baseHeight.size()) vertices.resize(baseHeight.size());
    if (draws_.size() != baseHeight.size()) draws_.assign(baseHeight.size(), Draws{});
    const float t = time().time();
    const float wobbleClock = t * randomSpeed;
    for (std::size_t i = 0; i < baseHeight.size(); ++i) {
        const dw::Vec3 rest = baseHeight[i];
        const Draws& d = drawsFor(i, seedOf(rest.x, rest.y, noiseOffset));
        const float wave = std::sin(t * speed + rest.x * waveLength + rest.y * waveLength);
        // The draws lie in 0 to 1, read as radians, so cosR1 is about 0.54 to 1 and sinR2 0 to
        // about 0.84. With randomHeight 0.2 the wobble stays within 0.2 of the wave.
        const float wobble = std::sin(d.cosR1 * randomHeight * std::cos(wobbleClock * d.sinR2));
        vertices[i] = {rest.x, rest.y + wave * waveHeight + wobble, rest.z};
    }
    mesh->copyVertices(vertices);
    mesh->recalculateNormals();
}

DW_COMPONENT(TBS_Water) {
    c.field("waveHeight", &TBS_Water::waveHeight)
        .field("speed", &TBS_Water::speed)
        .field("waveLength", &TBS_Water::waveLength)
        .field("randomHeight", &TBS_Water::randomHeight)
        .field("randomSpeed", &TBS_Water::randomSpeed)
        .field("noiseOffset", &TBS_Water::noiseOffset)
        .field("baseHeight", &TBS_Water::baseHeight);
}
