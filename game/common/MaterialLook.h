#pragma once
// MaterialLook: a named material described in one table row, for the game's generated looks.
// A look with an alpha below 1 is see-through and drawn from both sides (water surfaces,
// clouds and volumes are seen from inside and below as well).

#include <memory>
#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace dw {
class Material;
}

struct MaterialLook {
    std::string_view name;
    std::string_view texture;  // a named texture; empty: plain colour
    dw::Vec4 color;
    dw::Vec2 tiling;  // repeats across the mesh
    bool unlit = false;
};

/// A fresh material of the look named `name` among `looks`, or nullptr when none has the name.
[[nodiscard]] std::shared_ptr<dw::Material> materialFromLooks(std::span<const MaterialLook> looks,
                                                              std::string_view name);
