#pragma once
// ColliderShape: what a collider asks the physics world for (ShapeSpec, in the collider's own
// space before scale) and the shape it is in the world once posed and scaled (WorldShape).

#include <cstdint>

#include "engine/core/Math.h"

namespace dw {

/// A local axis; capsules lie along one.
enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct ShapeSpec {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};      // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: end to end, caps included
    Axis axis = Axis::Y;  // capsule
    std::uint32_t meshRevision = 0;

    bool operator==(const ShapeSpec&) const = default;
};

/// A collider's shape in world space, scale applied. Spheres are capsules whose two ends meet;
/// meshes keep their (scaled) triangles in the world and carry only their pose here.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 position{0.0f};  // box and mesh: origin of the local frame
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f};  // box
    Vec3 segmentA{0.0f};     // sphere, capsule: the core segment
    Vec3 segmentB{0.0f};
    float radius = 0.0f;  // sphere, capsule
};

}  // namespace dw
