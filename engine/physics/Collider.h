#pragma once
// Collider: the base of every shape that takes part in physics. A collider joins the physics
// world when it is enabled on an active object and leaves it when disabled, deactivated or
// destroyed. It is part of the nearest Rigidbody on its object or above it; without one it is
// static (it may still be moved through its transform). The object's layer picks which other
// colliders it meets (PhysicsWorld::setLayerCollision). The transform's scale applies to sizes.
// Fields changed while it is in the world are read at the next fixed step (or by the next query,
// when its transform moved too); set them before it is enabled (in a build scope) otherwise.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace dw {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    /// A trigger blocks nothing and reports overlaps: onTriggerEnter / Stay / Exit.
    bool isTrigger = false;

    ~Collider() override;
    void onEnable() override;
    void onDisable() override;

    /// The rigid body this collider belongs to (on its object or the nearest parent), if any.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    /// Enabled on an active object, and of a valid size: queries and triggers see it.
    [[nodiscard]] bool isInWorld() const;
    /// Stable while the collider stays enabled and increasing in the order colliders were
    /// enabled; results come ordered by it. 0 while not registered.
    [[nodiscard]] std::uint64_t id() const;
    /// The shape asked for, in the collider's own space before scale.
    [[nodiscard]] virtual ShapeSpec shapeSpec() const = 0;

protected:
    /// The world it is registered with, or nullptr.
    [[nodiscard]] PhysicsWorld* physicsWorld() const noexcept { return world_; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // its record in the world
};

}  // namespace dw
