#pragma once
// RaycastHit: the result of a ray or line test.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {

class Collider;
class Transform;

struct RaycastHit {
    /// Where the ray met the collider's surface, world space.
    Vec3 point{0.0f};
    /// Surface normal there, facing the ray's origin.
    Vec3 normal{0.0f};
    /// Distance from the ray's origin to `point`.
    float distance = 0.0f;
    /// The collider hit; reads null once that collider is destroyed.
    Ref<Collider> collider;

    /// The hit collider's transform, or nullptr when there is no (longer a) collider.
    [[nodiscard]] Transform* transform() const;
};

}  // namespace dw
