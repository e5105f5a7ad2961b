/*
 * Registers a capsule collider's fields and the names of the axes, and describes its shape as a
 * ShapeSpec.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/ComponentRegistry.h"

namespace dw {

DW_ENUM(Axis, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});

DW_COMPONENT(CapsuleCollider) {
    c.collider();
    c.field("isTrigger", static_cast<bool CapsuleCollider::*>(&Collider::isTrigger))
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .field("center", &CapsuleCollider::center);
}

ShapeSpec CapsuleCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    // Passed with the caps included: the default height of 2 and radius of 0.5 leave a straight
    // part of 1.
    s.height = height;
    s.axis = direction;
    s.center = center;
    return s;
}

}  // namespace dw
