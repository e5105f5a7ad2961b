/*
 * Registers a box collider's fields by name and describes its shape as a ShapeSpec.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/ComponentRegistry.h"

namespace dw {

DW_COMPONENT(BoxCollider) {
    c.collider();
    // isTrigger belongs to Collider, so its member pointer is cast to match BoxCollider.
    c.field("isTrigger", static_cast<bool BoxCollider::*>(&Collider::isTrigger))
        .field("size", &BoxCollider::size)
        .field("center", &BoxCollider::center);
}

ShapeSpec BoxCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

}  // namespace dw
