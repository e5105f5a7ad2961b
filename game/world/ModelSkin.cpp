/*
 * Writes the tint, and the skin if there is one, into each renderer's material once, at start.
 */
#include "game/world/ModelSkin.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

void ModelSkin::start() {
    for (const auto& r : renderers) {
        if (!r) continue;
        dw::Material& m = r->material();
        // Without a skin the material keeps its own texture.
        if (skin) m.mainTexture = skin;
        m.color = tint;
    }
}

DW_COMPONENT(ModelSkin) {
    c.field("tint", &ModelSkin::tint)
        .field("skin", &ModelSkin::skin)
        .field("renderers", &ModelSkin::renderers);
}
