/*
 * Builds the water sheet afresh for each request by name, which arrives through a provider added
 * during static initialisation. A flat grid with shared corners gets a repeatable height at each
 * corner, is then split into separate triangles and has its normals computed last.
 */
#include "game/world/SeaMeshes.h"

#include <cstdint>

#include "engine/content/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

// A fixed ripple per grid corner in [-1, 1], the same on every run.
float ripple(int x, int z) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The remainder runs from 0 to 2000, so 0 gives -1, 500 gives -0.5 and 2000 gives 1.
    return static_cast<float>(h % 2001u) / 1000.0f - 1.0f;
}

std::shared_ptr<dw::Mesh> seaSurface() {
    constexpr int n = SeaMeshes::kCells;
    auto mesh = dw::Primitives::gridPlane({SeaMeshes::kSize, SeaMeshes::kSize, n, n, false});
    std::vector<dw::Vec3> corners = mesh->vertices();
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x)
            corners[static_cast<std::size_t>(z * (n + 1) + x)].y =
                SeaMeshes::kRestRipple * ripple(x, z);
    }
    mesh->setVertices(std::move(corners));
    // Must follow the height loop, whose index z * 25 + x counts the 625 shared corners; splitting
    // first would break that numbering.
    mesh->unshareVertices();
    mesh->recalculateNormals();
    mesh->setName("sea_surface");
    return mesh;
}

const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Mesh>(
        [](std::string_view name) { return SeaMeshes::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::Mesh> SeaMeshes::byName(std::string_view name) {
    if (name == "sea_surface") return seaSurface();
    return nullptr;
}
