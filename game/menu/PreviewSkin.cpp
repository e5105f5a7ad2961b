/*
 * Follows the source renderer's texture and passes each new one to wearSkin for the rest of the
 * model.
 */
#include "game/menu/PreviewSkin.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/menu/ModelSkin.h"

DW_COMPONENT(PreviewSkin) {
    c.field("source", &PreviewSkin::source)
        .field("parts", &PreviewSkin::parts)
        .field("trim", &PreviewSkin::trim)
        .field("trimShade", &PreviewSkin::trimShade);
}

void PreviewSkin::lateUpdate() {
    if (!source) return;
    const auto& skin = source->material().mainTexture;
    // Compares pointers, not pixels; worn_ shares ownership, so a new texture cannot reuse the old
    // one's address and look unchanged.
    if (!skin || skin == worn_) return;
    worn_ = skin;
    wearSkin(skin, parts, trim, trimShade);
}
