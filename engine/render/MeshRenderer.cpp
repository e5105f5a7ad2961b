#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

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

namespace {

// A material with a scene file's colour or texture over a shared one. Renderers touched alike
// share one, so they still draw instanced (a school of fish, every shark's fins, the mission's
// weeds): one draw call for them all. `material()` still gives a renderer its own copy.
struct TouchKey {
    std::uint64_t base;  // 0: the plain white material
    std::optional<Vec4> color;
    std::uint64_t texture;  // 0: the base's own
    bool operator==(const TouchKey&) const = default;
};

// Kept as long as the material it was made from lives (named materials live for the run), not
// only while a renderer holds it: the sparks of a blow come and go many times a second, and each
// would otherwise make the same material again and give the draw batcher a new key.
struct TouchedMaterial {
    TouchKey key;
    std::weak_ptr<Material> base;  // empty for the plain white material, which is never dropped
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> texture;  // keeps the texture's id from being reused
};

std::shared_ptr<Material> touchedMaterial(const std::shared_ptr<Material>& base,
                                          const std::optional<Vec4>& color,
                                          const std::shared_ptr<Texture2D>& texture) {
    static std::vector<TouchedMaterial> made;
    const TouchKey key{base ? base->id() : 0, color, texture ? texture->id() : 0};
    // The few kinds of touch of a game's content: a short list is searched quicker than a map
    // is kept. A touch whose base material is gone can never be asked for again (ids are not
    // reused), so it is dropped as it is passed.
    std::erase_if(made,
                  [](const TouchedMaterial& t) { return t.key.base != 0 && t.base.expired(); });
    for (const TouchedMaterial& t : made) {
        if (t.key == key) return t.material;
    }
    auto m = base ? std::make_shared<Material>(*base) : std::make_shared<Material>("Default");
    if (color) m->color = *color;
    if (texture) m->mainTexture = texture;
    made.push_back({key, base, m, texture});
    return m;
}

}  // namespace

void MeshRenderer::awake() {
    if (sceneColor_ || sceneTexture_)
        sharedMaterial = touchedMaterial(sharedMaterial, sceneColor_, sceneTexture_);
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
