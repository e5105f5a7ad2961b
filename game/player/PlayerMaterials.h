#pragma once
// PlayerMaterials: the looks of the creature's effects and of the sandbox, found among the
// named materials: "player_blood" (a red cloud in the water), "player_bubble" (air bubbles),
// "sandbox_floor" and "sandbox_rock" (tiled sand and rock), "sandbox_hazard" (a damage area)
// and "sandbox_water" (a water surface seen from above and below).

#include <memory>
#include <string_view>

#include "engine/render/Material.h"

class PlayerMaterials {
public:
    /// A fresh material of that name, or nullptr for a name it does not make.
    [[nodiscard]] static std::shared_ptr<dw::Material> byName(std::string_view name);
};
