/*
 * Registers a collider with the runtime's PhysicsWorld and answers its lookups through the world
 * pointer, giving null, false or 0 while unregistered.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace dw {

Collider::~Collider() {
    // A world destroyed first nulls this pointer, so nothing is called.
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    runtime().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return world_ ? world_->attachedRigidbody(*this) : nullptr;
}

bool Collider::isInWorld() const {
    return world_ && world_->colliderInWorld(*this);
}

std::uint64_t Collider::id() const {
    return world_ ? world_->colliderId(*this) : 0;
}

}  // namespace dw
