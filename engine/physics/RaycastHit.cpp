/*
 * Looks the transform up through the collider reference on each call, storing nothing.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace dw {

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace dw
