/*
 * Holds a table of plain colours keyed by material name and adds a lookup over it to the engine's
 * resources during static initialisation. A request for a material by name can then reach byName,
 * which hands the table and the name to the shared helper that makes the material.
 */
#include "game/world/ReefMaterials.h"

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "game/common/MaterialLook.h"

namespace {

const MaterialLook kLooks[] = {
    {"seal_coat", "", {0.5f, 0.52f, 0.55f, 1.0f}, {1.0f, 1.0f}},
    {"seal_flipper", "", {0.4f, 0.42f, 0.45f, 1.0f}, {1.0f, 1.0f}},
    {"seal_nose", "", {0.08f, 0.08f, 0.09f, 1.0f}, {1.0f, 1.0f}},
    {"turtle_shell", "", {0.36f, 0.45f, 0.24f, 1.0f}, {1.0f, 1.0f}},
    {"turtle_plastron", "", {0.78f, 0.72f, 0.48f, 1.0f}, {1.0f, 1.0f}},
    {"turtle_skin", "", {0.5f, 0.55f, 0.36f, 1.0f}, {1.0f, 1.0f}},
    {"buoy_float", "", {0.95f, 0.45f, 0.12f, 1.0f}, {1.0f, 1.0f}},
    {"buoy_pole", "", {0.2f, 0.2f, 0.22f, 1.0f}, {1.0f, 1.0f}},
    {"buoy_light", "", {1.0f, 0.95f, 0.5f, 1.0f}, {1.0f, 1.0f}},
};

// The constant exists only for its initialiser: running it adds the provider, and byName itself is
// not called until a name is looked up.
const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Material>(
        [](std::string_view name) { return ReefMaterials::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::Material> ReefMaterials::byName(std::string_view name) {
    return materialFromLooks(kLooks, name);
}
