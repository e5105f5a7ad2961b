#pragma once
// CharacterMotorMovement: the motor's speeds, accelerations and gravity, and its velocity state.

#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/CollisionFlags.h"
#include "game/foundation/HermiteCurve.h"

struct CharacterMotorMovement {
    /// Speed limits in units per second (forwards and sideways are rewritten by the locomotion).
    float maxForwardSpeed = 6.0f;
    float maxSidewaysSpeed = 6.0f;
    float maxBackwardsSpeed = 6.0f;
    /// Speed factor by the slope of the velocity in degrees (uphill positive), while grounded:
    /// full speed on the level and downhill, easing to nothing at a vertical climb.
    HermiteCurve slopeSpeedMultiplier{{{-90.0f, 1.0f}, {0.0f, 1.0f}, {90.0f, 0.0f}}};
    /// Largest change of velocity per second.
    float maxGroundAcceleration = 30.0f;
    float maxAirAcceleration = 20.0f;
    /// Downward acceleration, units per second squared, and the largest downward speed.
    float gravity = 10.0f;
    float maxFallSpeed = 20.0f;

    /// Flags of the last move: sides 1, above 2, below 4.
    dw::CollisionFlags collisionFlags = dw::CollisionFlags::None;
    /// Current velocity, recomputed after every move from the distance really travelled.
    dw::Vec3 velocity{0.0f};
    /// Platform velocity taken along when leaving a platform.
    dw::Vec3 frameVelocity{0.0f};
    /// Contact point of the last downward contact.
    dw::Vec3 hitPoint{0.0f};
    /// hitPoint after the previous move; infinitely far at first so the first contact is new.
    dw::Vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0.0f, 0.0f};
};
