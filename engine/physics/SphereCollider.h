#pragma once
// SphereCollider: a sphere of `radius` around `center`; the largest scale axis scales it.

#include "engine/physics/Collider.h"

namespace dw {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center{0.0f};

    [[nodiscard]] ShapeSpec shapeSpec() const override;
};

}  // namespace dw
