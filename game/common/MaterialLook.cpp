/*
 * Builds a new material from the first table row with the wanted name, so a repeated name further
 * down the table is never reached.
 */
#include "game/common/MaterialLook.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

std::shared_ptr<dw::Material> materialFromLooks(std::span<const MaterialLook> looks,
                                                std::string_view name) {
    for (const MaterialLook& look : looks) {
        if (look.name != name) continue;
        auto m = std::make_shared<dw::Material>(std::string(name));
        if (!look.texture.empty()) m->mainTexture = dw::Resources::get<dw::Texture2D>(look.texture);
        m->color = look.color;
        m->textureScale = look.tiling;
        // An alpha of 0.55 takes this branch; an alpha of exactly 1 leaves transparency and
        // culling at the material's defaults.
        if (look.color.w < 1.0f) {
            m->transparent = true;
            m->cull = dw::CullMode::Off;
        }
        if (look.unlit) m->shading = dw::Shading::Unlit;
        return m;
    }
    return nullptr;
}
