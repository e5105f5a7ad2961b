#pragma once
// Rigidbody: puts its object under the simulation. A dynamic body (the default) is moved by
// gravity, forces and contacts, and its pose is written back to the transform after every
// fixed step; a kinematic body follows its transform and pushes dynamic bodies aside. The
// colliders on its object and below it (down to the next Rigidbody) form its shape.
//
// Fields are read at every fixed step. Forces added with ForceMode::Force or Acceleration act
// over the next fixed step only; impulses and velocity changes act at once.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dw {

class PhysicsWorld;

enum class ForceMode : std::uint8_t {
    Force,           // continuous, uses the mass
    Acceleration,    // continuous, ignores the mass
    Impulse,         // instant, uses the mass
    VelocityChange,  // instant, ignores the mass
};

/// Motion a body may not have, along or about world axes; combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                             static_cast<std::uint8_t>(b));
}
constexpr bool hasConstraint(RigidbodyConstraints set, RigidbodyConstraints part) noexcept {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(part)) != 0;
}

class Rigidbody : public Component {
public:
    /// Kilograms; values not above 0 are refused with a log line (the last good one stays).
    float mass = 1.0f;
    /// Linear damping per second: the velocity shrinks by drag · dt of itself every step.
    float drag = 0.0f;
    /// Angular damping per second, likewise.
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// No rotation from contacts or torques (same as constraints FreezeRotation).
    bool freezeRotation = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    ~Rigidbody() override;
    void onEnable() override;
    void onDisable() override;

    /// World-space velocity, metres per second.
    [[nodiscard]] Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// World-space angular velocity, radians per second.
    [[nodiscard]] Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    /// Adds a force in world space.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's own frame (forward is its transform's forward).
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a torque in world space.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque given in the body's own frame.
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// Enabled on an active object: the simulation has it.
    [[nodiscard]] bool isInWorld() const noexcept { return world_ != nullptr; }
    [[nodiscard]] bool isSleeping() const;
    void wakeUp();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int body_ = -1;
    // Kept while out of the world, handed to the simulation when it joins.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Continuous forces and torques gathered for the next fixed step (world space).
    Vec3 pendingForce_{0.0f};
    Vec3 pendingAcceleration_{0.0f};
    Vec3 pendingTorque_{0.0f};
    Vec3 pendingAngularAcceleration_{0.0f};
};

}  // namespace dw
