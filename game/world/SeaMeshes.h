#pragma once
// SeaMeshes: the water surfaces that TBS_Water waves, found among the named meshes.
// "sea_surface" is a 32 x 32 unit sheet in the X-Z plane of 24 x 24 cells, every triangle with
// its own vertices so the flat facets catch the light, and its corners set slightly above and
// below 0 at rest: the waves' phase and the wobble's seed come from a vertex's x and y, so
// corners of one column get waves of their own only with heights of their own.

#include <memory>
#include <string_view>

namespace dw {
class Mesh;
}

class SeaMeshes {
public:
    static constexpr int kCells = 24;
    static constexpr float kSize = 32.0f;
    /// Largest rest height of a corner above or below 0.
    static constexpr float kRestRipple = 0.12f;

    /// A fresh mesh of that name, or nullptr for any other name.
    [[nodiscard]] static std::shared_ptr<dw::Mesh> byName(std::string_view name);
};
