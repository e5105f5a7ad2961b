/*
 * Holds the coast's looks in a table and registers a material provider for them during static
 * initialisation, so a request to the resource system for one of these names is answered by
 * building a material from the matching row.
 */
#include "game/common/CoastMaterials.h"

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "game/common/MaterialLook.h"

namespace {

// Tiling is in repeats across the mesh: the coast's planes are 100 m and more across.
const MaterialLook kLooks[] = {
    {"coast_seabed", "sand", {0.78f, 0.84f, 0.8f, 1.0f}, {28.0f, 28.0f}},
    {"coast_sand", "sand", {1.0f, 1.0f, 1.0f, 1.0f}, {20.0f, 6.0f}},
    {"coast_rock", "rock", {0.9f, 0.9f, 0.92f, 1.0f}, {3.0f, 3.0f}},
    {"coast_grass", "", {0.36f, 0.58f, 0.3f, 1.0f}, {1.0f, 1.0f}},
    {"coast_water", "water", {0.75f, 0.9f, 1.0f, 0.55f}, {24.0f, 24.0f}},
    {"coast_den", "", {0.03f, 0.04f, 0.06f, 1.0f}, {1.0f, 1.0f}, true},
};

const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Material>(
        [](std::string_view name) { return CoastMaterials::byName(name); });
    // The value itself carries nothing; initialising the constant is what runs the registration.
    return true;
}();

}  // namespace

std::shared_ptr<dw::Material> CoastMaterials::byName(std::string_view name) {
    return materialFromLooks(kLooks, name);
}
