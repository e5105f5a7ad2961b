#pragma once
// CharacterMotorMovingPlatform: settings and state of riding on moving platforms.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/foundation/MovementTransferOnJump.h"

struct CharacterMotorMovingPlatform {
    bool enabled = true;
    MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;

    /// The collider touched from above during the last move.
    dw::Ref<dw::Transform> hitPlatform;
    /// The platform the character rides.
    dw::Ref<dw::Transform> activePlatform;
    /// Centre of the character's lower capsule sphere, in the platform's space and in the world.
    dw::Vec3 activeLocalPoint{0.0f};
    dw::Vec3 activeGlobalPoint{0.0f};
    /// The character's rotation relative to the platform, and in the world when last stored.
    /// All four components are 0 until first stored, as the design has it.
    dw::Quat activeLocalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    dw::Quat activeGlobalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    /// The platform's local-to-world matrix at the previous fixed step.
    dw::Mat4 lastMatrix{0.0f};
    /// Velocity of the platform point under the character.
    dw::Vec3 platformVelocity{0.0f};
    /// The active platform changed since the last fixed step.
    bool newPlatform = false;
};
