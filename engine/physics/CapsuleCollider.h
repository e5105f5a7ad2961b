#pragma once
// CapsuleCollider: a capsule of `height` end to end (caps included) along `direction`, with
// `radius`, around `center`. A height below twice the radius makes it a sphere.

#include "engine/physics/Collider.h"

namespace dw {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
    Vec3 center{0.0f};

    [[nodiscard]] ShapeSpec shapeSpec() const override;
};

}  // namespace dw
