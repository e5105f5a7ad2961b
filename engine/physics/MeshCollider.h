#pragma once
// MeshCollider: a static triangle mesh (sea floor, shore, den) in the object's own space.
// Triangles block from both sides. A mesh cannot be a trigger, and it is never part of a rigid
// body's shape: below a rigid body it follows the transform like a static collider.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace dw {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    /// Three vertex indices per triangle.
    std::vector<std::uint32_t> indices;

    /// Replaces the mesh; the physics world rebuilds its shape at its next look.
    void setMesh(std::vector<Vec3> newVertices, std::vector<std::uint32_t> newIndices);
    /// Call after editing `vertices` or `indices` in place.
    void markChanged() noexcept { ++revision_; }

    [[nodiscard]] ShapeSpec shapeSpec() const override;

private:
    std::uint32_t revision_ = 0;
};

}  // namespace dw
