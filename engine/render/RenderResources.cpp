// The render module's named resources: primitive meshes ("Cube", "Sphere", ...), generated
// textures ("sand", "water", "sky", "on", ...), sprites of the same names, and a material per
// generated texture plus "Default". Registered once when the module loads.

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureGenerator.h"

namespace dw {
namespace {

std::shared_ptr<Material> materialByName(std::string_view name) {
    if (name == "Default") return std::make_shared<Material>("Default");
    auto texture = Resources::get<Texture2D>(name);
    if (!texture) return nullptr;
    auto m = std::make_shared<Material>(std::string(name));
    m->mainTexture = std::move(texture);
    if (name == "sky") {
        m->shading = Shading::Unlit;
        m->cull = CullMode::Front;  // seen from inside the dome
        m->ignoreFog = true;
        m->renderQueue = Material::kQueueSky;
    }
    return m;
}

const bool kRegistered = [] {
    Resources::addProvider<Mesh>([](std::string_view name) { return Primitives::byName(name); });
    Resources::addProvider<Texture2D>(
        [](std::string_view name) { return TextureGenerator::byName(name); });
    Resources::addProvider<Sprite>([](std::string_view name) -> std::shared_ptr<Sprite> {
        auto texture = Resources::get<Texture2D>(name);
        return texture ? std::make_shared<Sprite>(std::string(name), std::move(texture)) : nullptr;
    });
    Resources::addProvider<Material>(&materialByName);
    return true;
}();

}  // namespace
}  // namespace dw
