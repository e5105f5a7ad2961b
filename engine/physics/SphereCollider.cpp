/*
 * Exposes the sphere collider's fields by name and describes its shape from their current values,
 * unscaled.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/ComponentRegistry.h"

namespace dw {

DW_COMPONENT(SphereCollider) {
    c.collider();
    // isTrigger is declared in the base, so its member pointer is cast to SphereCollider's type.
    c.field("isTrigger", static_cast<bool SphereCollider::*>(&Collider::isTrigger))
        .field("radius", &SphereCollider::radius)
        .field("center", &SphereCollider::center);
}

ShapeSpec SphereCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

}  // namespace dw
