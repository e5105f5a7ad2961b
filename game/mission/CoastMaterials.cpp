/*
 * Builds the coast's materials by name from a fixed table. A provider registered during static
 * initialisation passes material look-ups by name to byName(), which scans the table and returns a
 * newly made material, or null for a name that is not in it.
 */
#include "game/mission/CoastMaterials.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/render/Material.h"

namespace {

struct Look {
    std::string_view name;
    std::string_view texture;  // empty: plain colour
    dw::Vec4 color;
    dw::Vec2 tiling;
};

// Tiling is in repeats across the mesh: the coast's planes are 100 m and more across.
const Look kLooks[] = {
    {"coast_seabed", "sand", {0.78f, 0.84f, 0.8f, 1.0f}, {28.0f, 28.0f}},
    {"coast_sand", "sand", {1.0f, 1.0f, 1.0f, 1.0f}, {20.0f, 6.0f}},
    {"coast_rock", "rock", {0.9f, 0.9f, 0.92f, 1.0f}, {3.0f, 3.0f}},
    {"coast_grass", "", {0.36f, 0.58f, 0.3f, 1.0f}, {1.0f, 1.0f}},
    {"coast_water", "water", {0.75f, 0.9f, 1.0f, 0.55f}, {24.0f, 24.0f}},
    {"coast_den", "", {0.03f, 0.04f, 0.06f, 1.0f}, {1.0f, 1.0f}},
};

// The initialiser runs for its side effect, the registration; the bool only gives it a static
// object to run from.
const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Material>(
        [](std::string_view name) { return CoastMaterials::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::Material> CoastMaterials::byName(std::string_view name) {
    for (const Look& look : kLooks) {
        if (look.name != name) continue;
        auto m = std::make_shared<dw::Material>(std::string(name));
        // Grass and den have no texture name, so no texture is asked for and their colour stands
        // alone.
        if (!look.texture.empty()) m->mainTexture = dw::Resources::get<dw::Texture2D>(look.texture);
        m->color = look.color;
        m->textureScale = look.tiling;
        if (name == "coast_water") {
            m->transparent = true;
            m->cull = dw::CullMode::Off;  // the surface is seen from below as well
        }
        // Unlit shading keeps the den's near-black the same whatever light falls on it.
        if (name == "coast_den") m->shading = dw::Shading::Unlit;
        return m;
    }
    return nullptr;
}
