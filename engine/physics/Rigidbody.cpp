/*
 * Passes velocity, force and sleep calls on to the physics world that holds the body, with
 * `world_` deciding whether there is one. Enabling registers the body; disabling or destroying it
 * removes it. Outside a world, velocities are kept in members, while forces and torques are
 * dropped. Inside one, continuous forces and torques add up in the pending members, and instant
 * ones change the velocity at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace dw {

DW_ENUM(ForceMode, {{"Force", ForceMode::Force},
                    {"Acceleration", ForceMode::Acceleration},
                    {"Impulse", ForceMode::Impulse},
                    {"VelocityChange", ForceMode::VelocityChange}});

DW_ENUM(RigidbodyConstraints, {{"None", RigidbodyConstraints::None},
                               {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                               {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                               {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                               {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                               {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                               {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                               {"FreezePosition", RigidbodyConstraints::FreezePosition},
                               {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                               {"FreezeAll", RigidbodyConstraints::FreezeAll}});

// Lists the settings only; velocities and pending forces are run-time state and are left out.
DW_COMPONENT(Rigidbody) {
    c.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("constraints", &Rigidbody::constraints);
}

namespace {

// Has to run before a vector is stored or summed: a single NaN added to a pending force would turn
// the whole sum into NaN.
bool checkVector(const Rigidbody& rb, Vec3 v, const char* what) {
    if (isFinite(v)) return true;
    Log::warning("{}: Rigidbody {} with a NaN or infinite part refused", rb.object().name(), what);
    return false;
}

}  // namespace

// Covers a body destroyed while still registered, which would leave the world with a dangling
// pointer.
Rigidbody::~Rigidbody() {
    if (world_) world_->removeRigidbody(*this);
}

void Rigidbody::onEnable() {
    runtime().service<PhysicsWorld>().addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeRigidbody(*this);
}

// The flag passed to the world picks linear velocity when false and angular when true, here and in
// the setters.
Vec3 Rigidbody::velocity() const {
    return world_ ? world_->bodyVelocity(*this, false) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!checkVector(*this, v, "velocity")) return;
    // While the world holds the body, `velocity_` is not updated, so read the velocity through
    // velocity() and not from the member.
    if (world_)
        world_->setBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    return world_ ? world_->bodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!checkVector(*this, w, "angular velocity")) return;
    if (world_)
        world_->setBodyVelocity(*this, w, true);
    else
        angularVelocity_ = w;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!checkVector(*this, force, "force") || !world_) return;
    switch (mode) {
        case ForceMode::Force:
            // Calls add up: 10 and then 5 along x leave 15 pending.
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 changes the velocity by 5. The guard avoids dividing
            // by zero, so a mass not above 0 ignores the impulse.
            if (mass > 0.0f) world_->addBodyVelocity(*this, force / mass, false);
            break;
        case ForceMode::VelocityChange:
            world_->addBodyVelocity(*this, force, false);
            break;
    }
}

// The rotation is applied at the time of the call, so a body that turns before the next step does
// not turn the pending force with it.
void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!checkVector(*this, torque, "torque") || !world_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            // Unlike a linear impulse, this cannot be divided by the mass: the response depends on
            // the body's inertia, so the world converts it.
            world_->addBodyVelocity(*this, world_->angularImpulseToVelocity(*this, torque), true);
            break;
        case ForceMode::VelocityChange:
            world_->addBodyVelocity(*this, torque, true);
            break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

// A body outside the world counts as awake.
bool Rigidbody::isSleeping() const {
    return world_ && world_->bodySleeping(*this);
}

void Rigidbody::wakeUp() {
    if (world_) world_->wakeBody(*this);
}

}  // namespace dw
