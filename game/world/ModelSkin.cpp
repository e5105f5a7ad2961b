#include "game/world/ModelSkin.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

void ModelSkin::start() {
    if (!skin) return;
    for (const auto& r : renderers) {
        if (!r) continue;
        dw::Material& m = r->material();
        m.mainTexture = skin;
        m.color = dw::Vec4{1.0f};
    }
}

DW_COMPONENT(ModelSkin) {
    c.field("skin", &ModelSkin::skin).field("renderers", &ModelSkin::renderers);
}
