/*
 * Puts one texture on two lists of renderers through a shared helper that differs in the grey it
 * sets as the material colour. Null references are skipped, and alpha stays 1 whatever the shade.
 */
#include "game/menu/ModelSkin.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

void wearSkin(const std::shared_ptr<dw::Texture2D>& skin,
              const std::vector<dw::Ref<dw::MeshRenderer>>& parts,
              const std::vector<dw::Ref<dw::MeshRenderer>>& trim, float trimShade) {
    auto dress = [&skin](const dw::Ref<dw::MeshRenderer>& r, float shade) {
        if (!r) return;
        dw::Material& m = r->material();
        m.mainTexture = skin;
        m.color = dw::Vec4{shade, shade, shade, 1.0f};
    };
    // The skin carries the character's colours: no tint over the main parts.
    for (const auto& r : parts) dress(r, 1.0f);
    for (const auto& r : trim) dress(r, trimShade);
}
