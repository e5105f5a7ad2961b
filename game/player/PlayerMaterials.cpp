/*
 * Makes materials by name from one table of looks. When the program loads, a provider is
 * registered with Resources that passes each requested name to byName, which searches the table
 * through the shared materialFromLooks.
 */
#include "game/player/PlayerMaterials.h"

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "game/common/MaterialLook.h"

namespace {

// See-through looks are the ones with an alpha below 1. Tiling is in repeats across the mesh.
const MaterialLook kLooks[] = {
    {"player_blood", "", {0.62f, 0.04f, 0.05f, 0.6f}, {1.0f, 1.0f}, false},
    {"player_bubble", "", {0.9f, 0.97f, 1.0f, 0.45f}, {1.0f, 1.0f}, true},
    {"sandbox_floor", "sand", {0.85f, 0.9f, 0.86f, 1.0f}, {24.0f, 24.0f}, false},
    {"sandbox_rock", "rock", {0.9f, 0.9f, 0.92f, 1.0f}, {2.0f, 2.0f}, false},
    {"sandbox_hazard", "", {0.95f, 0.25f, 0.1f, 0.35f}, {1.0f, 1.0f}, true},
    {"sandbox_water", "water", {0.75f, 0.9f, 1.0f, 0.5f}, {16.0f, 16.0f}, false},
};

// The constant exists so that its initialiser runs the registration; its value says nothing about
// success.
const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Material>(
        [](std::string_view name) { return PlayerMaterials::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::Material> PlayerMaterials::byName(std::string_view name) {
    return materialFromLooks(kLooks, name);
}
