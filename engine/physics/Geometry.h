#pragma once
// Geometry: exact closest-point, overlap and ray tests between the convex shapes of the physics
// world (spheres and capsules as a core segment with a radius, oriented boxes) and triangles.
// The queries and the trigger pass use these rather than a general convex solver: they are
// exact, they allocate nothing, and a ray that starts inside a shape does not hit it.
// Touching counts as overlapping.

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace dw::geometry {

/// An oriented box: centre, unit axes (columns) and half extents along them.
struct Box {
    Vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    Vec3 half{0.5f};
};

/// A sphere swept along the segment a-b (a sphere when a == b).
struct Capsule {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
};

struct Triangle {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    Vec3 c{0.0f};
};

struct RayHit {
    float distance = 0.0f;
    Vec3 normal{0.0f};
};

[[nodiscard]] Box boxOf(const WorldShape& s);
[[nodiscard]] Capsule capsuleOf(const WorldShape& s);

[[nodiscard]] Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
[[nodiscard]] Vec3 closestPointOnTriangle(Vec3 p, const Triangle& t);
[[nodiscard]] Vec3 closestPointOnBox(Vec3 p, const Box& box);
/// Squared distance between two segments; the closest points go to c1 and c2.
float segmentSegmentDistanceSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
[[nodiscard]] float segmentBoxDistanceSq(Vec3 a, Vec3 b, const Box& box);
[[nodiscard]] float segmentTriangleDistanceSq(Vec3 a, Vec3 b, const Triangle& t);

[[nodiscard]] bool overlaps(const Capsule& a, const Capsule& b);
[[nodiscard]] bool overlaps(const Capsule& c, const Box& box);
[[nodiscard]] bool overlaps(const Box& a, const Box& b);
[[nodiscard]] bool overlaps(const Capsule& c, const Triangle& t);
[[nodiscard]] bool overlaps(const Box& box, const Triangle& t);

// Rays: `direction` is a unit vector; a hit lies within [0, maxDistance].
[[nodiscard]] bool raycast(Vec3 origin, Vec3 direction, float maxDistance, const Capsule& c,
                           RayHit& hit);
[[nodiscard]] bool raycast(Vec3 origin, Vec3 direction, float maxDistance, const Box& box,
                           RayHit& hit);
/// Triangles are hit from either side; the normal faces the ray's origin.
[[nodiscard]] bool raycast(Vec3 origin, Vec3 direction, float maxDistance, const Triangle& t,
                           RayHit& hit);

}  // namespace dw::geometry
