#pragma once
// ShipMaterials: the looks of the ships, their fire and their cannonballs, and of the harbour,
// found among the named materials: "ship_hull", "ship_deck", "ship_sail", "ship_flag",
// "ship_charred", "ship_iron", "ship_fire", "ship_flame", "ship_smoke", "ship_splash",
// "harbour_water", "harbour_stone", "harbour_raft", "harbour_buoy_red" and "harbour_buoy_white".

#include <memory>
#include <string_view>

#include "engine/render/Material.h"

class ShipMaterials {
public:
    /// A fresh material of that name, or nullptr for a name it does not make.
    [[nodiscard]] static std::shared_ptr<dw::Material> byName(std::string_view name);
};
