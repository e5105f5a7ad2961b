#pragma once
// CharacterMotorC: moves a walking character through the world. Other components write a move
// direction and a jump request into it; every step it turns them into velocity, gravity, jumps,
// slides down slopes too steep to walk, rides moving platforms, and makes one collision-aware
// move of the character controller on its object. It tells the other components of its object
// about jumps, falls and landings by the messages "OnJump", "OnFall" and "OnLand".

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/CharacterController.h"
#include "game/foundation/CharacterMotorJumping.h"
#include "game/foundation/CharacterMotorMovement.h"
#include "game/foundation/CharacterMotorMovingPlatform.h"
#include "game/foundation/CharacterMotorSliding.h"

class CharacterMotorC : public dw::Component {
public:
    /// While false the move request is cleared every step and no jump starts or is armed.
    bool canControl = true;
    /// The motor runs in the fixed step (true) or in the frame update (false).
    bool useFixedUpdate = true;
    /// World-space desired move direction, length 0..1.
    dw::Vec3 inputMoveDirection{0.0f};
    /// Jump request: true while the jump button is held.
    bool inputJump = false;

    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;

    /// The character stands on ground.
    bool grounded = true;
    /// Normal of the ground touched during the last move; zero when nothing below was touched.
    dw::Vec3 groundNormal{0.0f};
    dw::Vec3 lastGroundNormal{0.0f};

    /// The motor's own transform and the character controller beside it (set when created).
    dw::Transform* tr = nullptr;
    dw::Ref<dw::CharacterController> controller;

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onControllerColliderHit(const dw::ControllerHit& hit) override;

    // --- Operations -----------------------------------------------------------------------------
    void SetControllable(bool controllable);
    /// Launches the character: airborne at this velocity, platform carry dropped.
    void SetVelocity(dw::Vec3 velocity);
    [[nodiscard]] bool IsJumping() const;
    [[nodiscard]] bool IsSliding() const;
    [[nodiscard]] bool IsTouchingCeiling() const;
    [[nodiscard]] bool IsGrounded() const;
    [[nodiscard]] dw::Vec3 GetDirection() const;
    /// The speed limit along a direction in the character's own space (0 for a zero vector).
    [[nodiscard]] float MaxSpeedInDirection(dw::Vec3 desiredMovementDirection) const;
    /// Upward take-off speed that reaches `targetJumpHeight` under the motor's gravity.
    [[nodiscard]] float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    /// The ground is steeper than the controller's slope limit.
    [[nodiscard]] bool TooSteep() const;
    [[nodiscard]] bool IsGroundedTest() const;
    [[nodiscard]] float GetMaxAcceleration(bool isGrounded) const;
    [[nodiscard]] bool MoveWithPlatform() const;

    // --- Steps of the motor update (public for tests)
    // ---------------------------------------------
    void UpdateFunction();
    [[nodiscard]] dw::Vec3 ApplyInputVelocityChange(dw::Vec3 velocity);
    [[nodiscard]] dw::Vec3 ApplyGravityAndJumping(dw::Vec3 velocity);
    [[nodiscard]] dw::Vec3 GetDesiredHorizontalVelocity() const;
    [[nodiscard]] dw::Vec3 AdjustGroundVelocityToNormal(dw::Vec3 hVelocity, dw::Vec3 normal) const;
    dw::Routine SubtractNewPlatformVelocity();

private:
    [[nodiscard]] bool transfersPlatformVelocity() const;
    [[nodiscard]] dw::Vec3 lowerSphereCenter() const;
};
