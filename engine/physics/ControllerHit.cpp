/*
 * Forwards both lookups to the touched collider, so `collider` must be set before either call.
 */
#include "engine/physics/ControllerHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace dw {

SceneObject& ControllerHit::object() const {
    return collider->object();
}

Transform& ControllerHit::transform() const {
    return collider->transform();
}

}  // namespace dw
