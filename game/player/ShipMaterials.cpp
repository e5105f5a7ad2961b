/*
 * Makes the materials of the ships and the harbour by name. A table row holds the whole look, so a
 * new material needs only a new row; the provider registered at load passes requests to byName,
 * which searches the table.
 */
#include "game/player/ShipMaterials.h"

#include "engine/content/Resources.h"
#include "game/common/MaterialLook.h"

namespace {

// See-through looks are the ones with an alpha below 1. Tiling is in repeats across the mesh.
const MaterialLook kLooks[] = {
    {"ship_hull", "", {0.45f, 0.28f, 0.16f, 1.0f}, {1.0f, 1.0f}, false},
    {"ship_deck", "", {0.7f, 0.55f, 0.35f, 1.0f}, {1.0f, 1.0f}, false},
    {"ship_sail", "", {0.95f, 0.93f, 0.85f, 1.0f}, {1.0f, 1.0f}, false},
    {"ship_flag", "", {0.8f, 0.15f, 0.12f, 1.0f}, {1.0f, 1.0f}, false},
    {"ship_charred", "", {0.16f, 0.11f, 0.08f, 1.0f}, {1.0f, 1.0f}, false},
    {"ship_iron", "", {0.16f, 0.17f, 0.19f, 1.0f}, {1.0f, 1.0f}, false},
    {"ship_fire", "", {1.0f, 0.45f, 0.08f, 0.85f}, {1.0f, 1.0f}, true},
    {"ship_flame", "", {1.0f, 0.86f, 0.3f, 0.9f}, {1.0f, 1.0f}, true},
    {"ship_smoke", "", {0.18f, 0.17f, 0.17f, 0.55f}, {1.0f, 1.0f}, false},
    {"ship_splash", "", {0.92f, 0.97f, 1.0f, 0.7f}, {1.0f, 1.0f}, true},
    {"harbour_water", "water", {0.7f, 0.88f, 1.0f, 0.8f}, {30.0f, 30.0f}, false},
    {"harbour_stone", "rock", {0.82f, 0.8f, 0.76f, 1.0f}, {4.0f, 1.0f}, false},
    {"harbour_raft", "", {0.62f, 0.45f, 0.26f, 1.0f}, {1.0f, 1.0f}, false},
    {"harbour_buoy_red", "", {0.85f, 0.16f, 0.12f, 1.0f}, {1.0f, 1.0f}, false},
    {"harbour_buoy_white", "", {0.95f, 0.95f, 0.92f, 1.0f}, {1.0f, 1.0f}, false},
};

// The provider captures nothing and byName is static, so no object has to stay alive for later
// requests.
const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Material>(
        [](std::string_view name) { return ShipMaterials::byName(name); });
    return true;
}();

}  // namespace

// Uses the same helper as PlayerMaterials, so a change to materialFromLooks affects both tables.
std::shared_ptr<dw::Material> ShipMaterials::byName(std::string_view name) {
    return materialFromLooks(kLooks, name);
}
