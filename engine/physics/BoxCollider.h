#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's own space.

#include "engine/physics/Collider.h"

namespace dw {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};

    [[nodiscard]] ShapeSpec shapeSpec() const override;
};

}  // namespace dw
