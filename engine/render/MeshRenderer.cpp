#include "engine/render/MeshRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace dw {

Mesh* MeshRenderer::mesh() {
    if (!sharedMesh) return nullptr;
    if (ownMesh_.lock() != sharedMesh) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownMesh_ = sharedMesh;
    }
    return sharedMesh.get();
}

Material& MeshRenderer::material() {
    if (!sharedMaterial || ownMaterial_.lock() != sharedMaterial) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                        : std::make_shared<Material>("Default");
        ownMaterial_ = sharedMaterial;
    }
    return *sharedMaterial;
}

Bounds MeshRenderer::worldBounds() const {
    if (!sharedMesh) return {transform().position(), transform().position()};
    return sharedMesh->bounds().transformed(transform().localToWorldMatrix());
}

void MeshRenderer::awake() {
    if (sceneColor_) material().color = *sceneColor_;
    if (sceneTexture_) material().mainTexture = std::move(sceneTexture_);
    sceneColor_.reset();
    sceneTexture_.reset();
}

struct MeshRendererFields {
    static void color(MeshRenderer& r, const Json& v, LoadContext& ctx) {
        Vec4 colour{1.0f};
        FieldCodec<Vec4>::read(colour, v, ctx);
        r.sceneColor_ = colour;
    }
    static void texture(MeshRenderer& r, const Json& v, LoadContext& ctx) {
        FieldCodec<std::shared_ptr<Texture2D>>::read(r.sceneTexture_, v, ctx);
    }
};

DW_COMPONENT(MeshRenderer) {
    c.field("mesh", &MeshRenderer::sharedMesh)
        .field("material", &MeshRenderer::sharedMaterial)
        // Per-object touches that give the renderer its own material.
        .custom("color", &MeshRendererFields::color)
        .custom("texture", &MeshRendererFields::texture);
}

}  // namespace dw
