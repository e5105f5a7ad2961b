/*
 * Sets one flag on the camera beside it each frame from a physics query at the object's position,
 * looking for the water tag among the colliders found.
 */
#include "game/foundation/UnderwaterView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"

void UnderwaterView::lateUpdate() {
    auto* camera = getComponent<dw::Camera>();
    if (!camera) return;
    // Written on dry frames too, so the flag clears once the camera surfaces.
    camera->underwater = inWater(transform().position());
}

bool UnderwaterView::inWater(dw::Vec3 point) {
    // A radius of 0 finds the volumes that contain the point.
    runtime().service<dw::PhysicsWorld>().overlapSphere(point, 0.0f, found_);
    for (const dw::Collider* c : found_) {
        if (c->object().compareTag(tags::kWater)) return true;
    }
    return false;
}

DW_COMPONENT(UnderwaterView) {}
