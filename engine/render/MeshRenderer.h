#pragma once
// MeshRenderer: draws a mesh with a material at its object's pose. The shared mesh and material
// may be used by many renderers (and are then drawn instanced); `mesh()` and `material()` give
// this renderer its own copy on first use, so changing it leaves the others alone. A scene
// file's colour or texture on a renderer makes a shared material too: renderers touched alike
// share it.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace dw {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Material> sharedMaterial;

    /// This renderer's own mesh (a copy of the shared one, made once); nullptr without a mesh.
    Mesh* mesh();
    /// This renderer's own material (a copy of the shared one, or a new white one, made once).
    Material& material();

    /// The box around the mesh in world space.
    [[nodiscard]] Bounds worldBounds() const;

    void awake() override;

private:
    friend struct MeshRendererFields;
    // The copies this renderer made; a shared mesh or material assigned later is copied again.
    std::weak_ptr<Mesh> ownMesh_;
    std::weak_ptr<Material> ownMaterial_;
    // Scene-file touches, applied once the whole object is read (fields come in any order).
    std::optional<Vec4> sceneColor_;
    std::shared_ptr<Texture2D> sceneTexture_;
};

}  // namespace dw
