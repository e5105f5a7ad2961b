#include "engine/physics/MeshCollider.h"

#include "engine/content/ComponentRegistry.h"

namespace dw {

DW_COMPONENT(MeshCollider) {
    c.collider();
    // A mesh read from a scene file counts as changed, whenever the file sets it.
    c.custom("vertices", [](MeshCollider& m, const Json& v, LoadContext& ctx) {
         FieldCodec<std::vector<Vec3>>::read(m.vertices, v, ctx);
         m.markChanged();
     }).custom("indices", [](MeshCollider& m, const Json& v, LoadContext& ctx) {
        FieldCodec<std::vector<std::uint32_t>>::read(m.indices, v, ctx);
        m.markChanged();
    });
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<std::uint32_t> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    markChanged();
}

ShapeSpec MeshCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeKind::Mesh;
    s.meshRevision = revision_;
    return s;
}

}  // namespace dw
