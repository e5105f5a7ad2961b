/*
 * Holds an object at a swelling water height in one of two ways. floatingBody decides each time:
 * with a dynamic body fixedUpdate pushes it by force, otherwise update places the object directly,
 * so the two never both act on one state.
 */
#include "game/player/ShipFloat.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

DW_COMPONENT(ShipFloat) {
    c.field("waterLevel", &ShipFloat::waterLevel)
        .field("draft", &ShipFloat::draft)
        .field("swellHeight", &ShipFloat::swellHeight)
        .field("swellPeriod", &ShipFloat::swellPeriod)
        .field("stiffness", &ShipFloat::stiffness)
        .field("damping", &ShipFloat::damping)
        .field("keepUpright", &ShipFloat::keepUpright);
}

void ShipFloat::start() {
    body_ = getComponent<dw::Rigidbody>();
    const dw::Vec3 p = transform().position();
    // The phase is in radians: a start at x = 10, z = 0 gives 3.7.
    phase_ = 0.37f * p.x + 0.23f * p.z;
}

float ShipFloat::floatHeight(float seconds) const {
    // A period of 0 or less means still water and avoids a division by zero.
    const float swell =
        swellPeriod > 0.0f ? std::sin(kTwoPi * seconds / swellPeriod + phase_) * swellHeight : 0.0f;
    return waterLevel + draft + swell;
}

// Checked anew at each call, so a body turned kinematic or disabled later is placed by update
// instead.
dw::Rigidbody* ShipFloat::floatingBody() const {
    dw::Rigidbody* body = body_.get();
    return body && body->isActiveAndEnabled() && !body->isKinematic ? body : nullptr;
}

void ShipFloat::update() {
    if (floatingBody()) return;
    dw::Transform& t = transform();
    dw::Vec3 p = t.position();
    p.y = floatHeight(time().time());
    t.setPosition(p);
}

void ShipFloat::fixedUpdate() {
    dw::Rigidbody* body = floatingBody();
    if (!body) return;
    const float depth = floatHeight(time().time()) - transform().position().y;
    // The water carries the body's weight at the surface, and more the deeper it sits.
    float lift = stiffness * depth - damping * body->velocity().y;
    // Gravity's y is negative when it pulls down, so subtracting it adds the lift that cancels the
    // weight.
    if (body->useGravity) {
        if (const auto* world = runtime().findService<dw::PhysicsWorld>())
            lift -= world->gravity().y;
    }
    body->addForce({0.0f, lift, 0.0f}, dw::ForceMode::Acceleration);
    if (keepUpright) {
        const dw::Vec3 spin = body->angularVelocity();
        // Spin about the vertical is kept, so the ship can still turn.
        if (spin.x != 0.0f || spin.z != 0.0f) body->setAngularVelocity({0.0f, spin.y, 0.0f});
    }
}
