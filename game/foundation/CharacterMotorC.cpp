/*
 * Moves a character through its CharacterController, turning a wished direction and a jump flag
 * into one motion step per frame or per fixed step. A step first works out a velocity from input,
 * then gravity and jumping, carries the character along with the platform it stands on, and makes
 * its own move. During that move the engine's contact callback reports the ground, and the step
 * then derives the real velocity from the distance travelled and settles whether the character has
 * landed or fallen. The parts share `movement.velocity`, `grounded` and `groundNormal`, which hold
 * the last step's results until the move replaces them, so the order of the calls matters. The end
 * of the file registers the fields and messages by name.
 */
#include "game/foundation/CharacterMotorC.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ControllerHit.h"

using dw::Quat;
using dw::Vec3;

namespace {

// Negative means that no press is stored. It also lies far enough back that `now -
// lastButtonDownTime` is at least 100 s, well outside the press window, so a cleared press cannot
// start a jump.
constexpr float kNotArmed = -100.0f;
// A held button counts as a jump request for this long before the character is on the ground.
constexpr float kJumpPressWindow = 0.2f;

// A vector too short to have a direction gives zero rather than a division by zero, and callers
// rely on that to mean "no direction".
Vec3 normalizedOrZero(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : Vec3(0.0f);
}

// Turns `from` towards `to` as directions through the angle between them, with the length
// blended between theirs; t is clamped to 0..1.
Vec3 slerpVector(Vec3 from, Vec3 to, float t) {
    t = dw::clamp01(t);
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    // A zero vector has no direction to turn, so the two are blended in a straight line instead.
    if (lengthFrom < 1e-9f || lengthTo < 1e-9f) return from + (to - from) * t;
    const Vec3 a = from / lengthFrom;
    const Vec3 b = to / lengthTo;
    // Rounding can bring the dot product of two unit vectors slightly above 1, where acos gives
    // NaN; the clamp prevents that.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vec3 direction = a;
    if (angle > 1e-5f) {
        Vec3 across = b - a * glm::dot(a, b);  // the part of b at right angles to a
        // Opposite vectors leave no part at right angles, so any perpendicular will do. The axis
        // crossed with `a` is chosen so that it is not nearly parallel to `a`, which would give a
        // zero vector again.
        if (glm::length(across) < 1e-6f)
            across = glm::cross(a, std::abs(a.y) < 0.9f ? dw::kUp : dw::kRight);
        across = glm::normalize(across);
        // From straight up towards a normal leaning 40 degrees, t = 0.5 gives a direction leaning
        // 20 degrees.
        direction = a * std::cos(angle * t) + across * std::sin(angle * t);
    }
    return direction * dw::lerp(lengthFrom, lengthTo, t);
}

}  // namespace

void CharacterMotorC::awake() {
    tr = &transform();
    controller.reset(getComponent<dw::CharacterController>());
    if (!controller)
        dw::Log::warning("{}: CharacterMotorC has no CharacterController to move", object().name());
}

// Measures the platform's velocity once per fixed step, even when the character itself moves in
// `update`. This comes before `UpdateFunction` so that a jump in the same step inherits the fresh
// value.
void CharacterMotorC::fixedUpdate() {
    if (movingPlatform.enabled) {
        if (dw::Transform* platform = movingPlatform.activePlatform.get()) {
            const dw::Mat4 platformMatrix = platform->localToWorldMatrix();
            // One point fixed to the platform is placed with the present and the previous matrix,
            // so turning counts as well as sliding: 0.1 units in a 0.02 s step is 5 units per
            // second. A platform just adopted is skipped once, because its stored matrix was taken
            // at the contact and not a full step ago.
            if (!movingPlatform.newPlatform) {
                const dw::Vec4 point(movingPlatform.activeLocalPoint, 1.0f);
                const Vec3 now(platformMatrix * point);
                const Vec3 before(movingPlatform.lastMatrix * point);
                movingPlatform.platformVelocity = (now - before) / time().deltaTime();
            }
            movingPlatform.lastMatrix = platformMatrix;
            movingPlatform.newPlatform = false;
        } else {
            movingPlatform.platformVelocity = Vec3(0.0f);
        }
    }
    if (useFixedUpdate) UpdateFunction();
}

void CharacterMotorC::update() {
    if (!useFixedUpdate) UpdateFunction();
}

// One whole motion step. `velocity` below is a working copy: until the move is done,
// `movement.velocity` keeps the last step's result, which the slope speed and the fall speed in
// the air are read from.
void CharacterMotorC::UpdateFunction() {
    const float dt = time().deltaTime();
    // A paused frame moves nothing, and the velocity below is a distance divided by dt.
    if (!(dt > 0.0f)) return;
    if (!controller) controller.reset(getComponent<dw::CharacterController>());
    dw::CharacterController* cc = controller.get();
    if (!cc || !tr) return;

    Vec3 velocity = movement.velocity;
    // Input comes before gravity: in the air this call clears the vertical part, and the next one
    // restores it from `movement.velocity`.
    velocity = ApplyInputVelocityChange(velocity);
    velocity = ApplyGravityAndJumping(velocity);

    // Ride along with the platform: its motion since the last step, and its turn about up.
    if (MoveWithPlatform()) {
        dw::Transform& platform = *movingPlatform.activePlatform;
        // The anchor was stored in the platform's space at the end of an earlier step. Placing it
        // again shows where the character would be had it been fixed to the platform, and the
        // difference is the distance to carry it.
        const Vec3 newGlobalPoint = platform.transformPoint(movingPlatform.activeLocalPoint);
        const Vec3 moveDistance = newGlobalPoint - movingPlatform.activeGlobalPoint;
        if (moveDistance != Vec3(0.0f)) cc->move(moveDistance);

        const Quat newGlobalRotation = platform.rotation() * movingPlatform.activeLocalRotation;
        const Quat rotationDiff =
            newGlobalRotation * glm::inverse(movingPlatform.activeGlobalRotation);
        // Guards against a broken or zero quaternion. Just the yaw is applied, so a tilting
        // platform does not tip the character over.
        if (dw::isFinite(rotationDiff) && glm::length(rotationDiff) > 1e-6f) {
            const float yaw = dw::quatToEuler(rotationDiff).y;
            if (yaw != 0.0f) tr->rotate(Vec3(0.0f, yaw, 0.0f));
        }
    }

    // Taken after the platform's carry, so that the carry is not counted as the character's own
    // velocity further down.
    const Vec3 lastPosition = tr->position();
    Vec3 currentMovementOffset = velocity * dt;

    // Pressed down by at least the step height so the character hugs the ground going down
    // steps and slopes; given back below if it turns out there was no ground.
    const float pushDownOffset = std::max(
        cc->stepOffset, glm::length(Vec3(currentMovementOffset.x, 0.0f, currentMovementOffset.z)));
    // With a step height of 0.3 and 0.5 units of horizontal travel the push is 0.5, enough to
    // follow a descent of 45 degrees. A jump has already cleared `grounded` by now, so it is not
    // pressed down.
    if (grounded) currentMovementOffset -= pushDownOffset * dw::kUp;

    // The contact callback keeps the flattest ground it has seen, so last step's result must be
    // cleared first. Left in place, it would reject steeper new ground and make the character seem
    // to stand after walking off an edge.
    movingPlatform.hitPlatform.reset();
    groundNormal = Vec3(0.0f);

    // The contact report fills groundNormal, hitPlatform and hitPoint during this move.
    movement.collisionFlags = cc->move(currentMovementOffset);

    // Kept for the next step's contact callback, which compares its hit with these. They must be
    // stored after the move, since the callback reads the older values during it.
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    // Whatever the character stands on becomes its platform, moving or not. Leaving the ground
    // does not empty `activePlatform`, which lets PermaLocked carry on in the air. This must
    // precede the landing check, whose routine reads `newPlatform`.
    if (movingPlatform.enabled && movingPlatform.hitPlatform &&
        !(movingPlatform.activePlatform == movingPlatform.hitPlatform)) {
        movingPlatform.activePlatform = movingPlatform.hitPlatform;
        movingPlatform.lastMatrix = movingPlatform.activePlatform->localToWorldMatrix();
        movingPlatform.newPlatform = true;
    }

    // Keep only the part of the asked-for horizontal velocity that was really travelled: a
    // collision may cut it short but never speeds it up or turns it.
    const Vec3 oldHVelocity(velocity.x, 0.0f, velocity.z);
    movement.velocity = (tr->position() - lastPosition) / dt;
    const Vec3 newHVelocity(movement.velocity.x, 0.0f, movement.velocity.z);
    // Without asked-for horizontal motion, any sideways shift came from collisions and must not
    // build up as speed.
    if (oldHVelocity == Vec3(0.0f)) {
        movement.velocity = Vec3(0.0f, movement.velocity.y, 0.0f);
    } else {
        // The share of the asked-for velocity that was achieved. Asked for (4, 0, 0) and deflected
        // by a wall to (2, 0, 2), the result is 8 / 16 = 0.5, so (2, 0, 0) is kept.
        const float projectedNewVelocity =
            glm::dot(newHVelocity, oldHVelocity) / glm::dot(oldHVelocity, oldHVelocity);
        movement.velocity = oldHVelocity * std::clamp(projectedNewVelocity, 0.0f, 1.0f) +
                            movement.velocity.y * dw::kUp;
    }

    // A push-down of 0.3 within a 0.02 s step would otherwise read as a fall of 15 units per
    // second.
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0.0f) {
            // Going further down than asked (the push-down) is not extra falling speed.
            movement.velocity.y = velocity.y;
        } else {
            // A rise cut short, by a ceiling say, ends the held-jump boost.
            jumping.holdingJumpButton = false;
        }
    }

    // Walking off an edge ends here. A jump does not, as it cleared `grounded` before the move, so
    // it sends "OnJump" without "OnFall".
    if (grounded && !IsGroundedTest()) {
        grounded = false;
        if (movingPlatform.enabled && transfersPlatformVelocity()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        object().sendMessage("OnFall");
        // There was no ground under the push-down: give it back.
        tr->setPosition(tr->position() + pushDownOffset * dw::kUp);
    } else if (!grounded && IsGroundedTest()) {
        grounded = true;
        jumping.jumping = false;
        // In the air the velocity was measured against the world; on a platform it must be
        // relative to it, since the carry adds the platform's motion separately.
        startRoutine(SubtractNewPlatformVelocity());
        object().sendMessage("OnLand");
    }

    // Asked again because `grounded` or the platform may have changed during the move. The anchors
    // are taken last, after any position correction, and in the space of the platform the next
    // step will use.
    if (MoveWithPlatform()) {
        dw::Transform& platform = *movingPlatform.activePlatform;
        movingPlatform.activeGlobalPoint = lowerSphereCenter();
        movingPlatform.activeLocalPoint =
            platform.inverseTransformPoint(movingPlatform.activeGlobalPoint);
        movingPlatform.activeGlobalRotation = tr->rotation();
        movingPlatform.activeLocalRotation =
            glm::inverse(platform.rotation()) * movingPlatform.activeGlobalRotation;
    }
}

// Called for contacts during `move`, possibly several times. Only surfaces facing upwards that are
// met while moving down count as ground, and the flattest wins: of normals with y 0.5 and 0.9, the
// second stays.
void CharacterMotorC::onControllerColliderHit(const dw::ControllerHit& hit) {
    if (!(hit.normal.y > 0.0f && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0.0f))
        return;
    // A contact at the same point as last time keeps the previous normal: no flicker at edges.
    const Vec3 fromLast = hit.point - movement.lastHitPoint;
    // The distance is squared, so 0.001 stands for about 0.03 units.
    if (glm::dot(fromLast, fromLast) > 0.001f || lastGroundNormal == Vec3(0.0f))
        groundNormal = hit.normal;
    else
        groundNormal = lastGroundNormal;
    movingPlatform.hitPlatform.reset(hit.collider ? &hit.transform() : nullptr);
    movement.hitPoint = hit.point;
    // Touching ground ends the velocity inherited from a platform that was left.
    movement.frameVelocity = Vec3(0.0f);
}

Vec3 CharacterMotorC::ApplyInputVelocityChange(Vec3 velocity) {
    // Clears the public field itself, so a direction set while control is off is lost and must be
    // set again afterwards.
    if (!canControl) inputMoveDirection = Vec3(0.0f);

    Vec3 desiredVelocity;
    if (grounded && TooSteep()) {
        // Straight down the slope, steered a little along it and fully across it.
        const Vec3 downSlope = normalizedOrZero(Vec3(groundNormal.x, 0.0f, groundNormal.z));
        // Input is split into a part along the slope and a part across it. With a `speedControl`
        // of 0.4, full input downhill slides at 1.4 times `slidingSpeed` and full input uphill at
        // 0.6 times.
        const Vec3 projectedMoveDir = glm::dot(inputMoveDirection, downSlope) * downSlope;
        desiredVelocity = downSlope + projectedMoveDir * sliding.speedControl +
                          (inputMoveDirection - projectedMoveDir) * sliding.sidewaysControl;
        desiredVelocity *= sliding.slidingSpeed;
    } else {
        desiredVelocity = GetDesiredHorizontalVelocity();
    }

    if (movingPlatform.enabled &&
        movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        // The platform's velocity joins the target speed; otherwise steering in the air would
        // brake the character back to its own walking speed.
        desiredVelocity += movement.frameVelocity;
        desiredVelocity.y = 0.0f;
    }

    if (grounded)
        desiredVelocity = AdjustGroundVelocityToNormal(desiredVelocity, groundNormal);
    else
        velocity.y = 0.0f;  // in the air the vertical part belongs to gravity and jumping

    // The most the velocity may change in this step: an acceleration of 30 over 0.02 s allows 0.6
    // units per second. Larger changes are shortened to that length and keep their direction.
    const float maxVelocityChange = GetMaxAcceleration(grounded) * time().deltaTime();
    Vec3 velocityChangeVector = desiredVelocity - velocity;
    if (glm::dot(velocityChangeVector, velocityChangeVector) >
        maxVelocityChange * maxVelocityChange)
        velocityChangeVector = glm::normalize(velocityChangeVector) * maxVelocityChange;

    // Without control in the air the character keeps the velocity it has.
    if (grounded || canControl) velocity += velocityChangeVector;
    // Following a slope uphill gives an upward part, which is dropped so that walking cannot lift
    // the character off the ground.
    if (grounded) velocity.y = std::min(velocity.y, 0.0f);
    return velocity;
}

Vec3 CharacterMotorC::ApplyGravityAndJumping(Vec3 velocity) {
    const float now = time().time();
    const float dt = time().deltaTime();

    // Letting go of the button forgets the press, which arms the next one.
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = kNotArmed;
    }
    // Stamped once per press, not refreshed while held. A press at 5.0 s still jumps on landing at
    // 5.1 s, but not at 5.3 s, so holding the button does not make the character hop on every
    // landing after a long fall.
    if (inputJump && jumping.lastButtonDownTime < 0.0f && canControl)
        jumping.lastButtonDownTime = now;

    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - movement.gravity * dt;
    } else {
        // The boost lasts `extraHeight` divided by the take-off speed. With gravity cancelled, a
        // jump straight up keeps that speed and so gains about `extraHeight`: 2 units at 4 units
        // per second hold it for 0.5 s.
        velocity.y = movement.velocity.y - movement.gravity * dt;
        // The held button cancels gravity along the jump for as long as extraHeight allows.
        if (jumping.jumping && jumping.holdingJumpButton &&
            now < jumping.lastStartTime +
                      jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight)) {
            velocity += jumping.jumpDir * movement.gravity * dt;
        }
        velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
    }

    if (grounded) {
        if (jumping.enabled && canControl &&
            (now - jumping.lastButtonDownTime) < kJumpPressWindow) {
            // Cleared at once so that the rest of this step treats the character as airborne,
            // without push-down or fall handling.
            grounded = false;
            jumping.jumping = true;
            jumping.lastStartTime = now;
            jumping.lastButtonDownTime = kNotArmed;
            jumping.holdingJumpButton = true;
            // Before the first contact there is no ground normal: such a jump goes straight up.
            const Vec3 towards = groundNormal == Vec3(0.0f) ? dw::kUp : groundNormal;
            // An amount of 0 jumps straight up and 1 jumps along the ground's normal, away from
            // the slope.
            jumping.jumpDir = slerpVector(
                dw::kUp, towards, TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
            // Drops the downward speed gravity has just added, which would take height off the
            // jump.
            velocity.y = 0.0f;
            velocity += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
            if (movingPlatform.enabled && transfersPlatformVelocity()) {
                movement.frameVelocity = movingPlatform.platformVelocity;
                velocity += movingPlatform.platformVelocity;
            }
            object().sendMessage("OnJump");
        } else {
            jumping.holdingJumpButton = false;
        }
    }
    return velocity;
}

// The speed limits belong to the character's own axes, so the wish is turned into local space and
// back. Its length is kept as a factor: an input of length 0.5 asks for half the limit.
Vec3 CharacterMotorC::GetDesiredHorizontalVelocity() const {
    const Vec3 desiredLocalDirection =
        tr ? tr->inverseTransformDirection(inputMoveDirection) : inputMoveDirection;
    float maxSpeed = MaxSpeedInDirection(desiredLocalDirection);
    if (grounded) {
        const Vec3 direction = normalizedOrZero(movement.velocity);
        // The slope is read from the last real velocity, not from the ground: a direction with y =
        // 0.5 is a climb of 30 degrees. Standing still gives 0 degrees.
        const float movementSlopeAngle =
            glm::degrees(std::asin(std::clamp(direction.y, -1.0f, 1.0f)));
        maxSpeed *= movement.slopeSpeedMultiplier.evaluate(movementSlopeAngle);
    }
    const Vec3 local = desiredLocalDirection * maxSpeed;
    return tr ? tr->transformDirection(local) : local;
}

// Tilts a horizontal velocity into the ground plane without changing its heading or length, so a
// slope does not alter the speed along it. On level ground the input comes back unchanged; a zero
// velocity or normal gives zero.
Vec3 CharacterMotorC::AdjustGroundVelocityToNormal(Vec3 hVelocity, Vec3 normal) const {
    const Vec3 sideways = glm::cross(dw::kUp, hVelocity);
    return normalizedOrZero(glm::cross(sideways, normal)) * glm::length(hVelocity);
}

float CharacterMotorC::MaxSpeedInDirection(Vec3 desiredMovementDirection) const {
    if (desiredMovementDirection == Vec3(0.0f)) return 0.0f;
    // The limits form an ellipse: sideways across, forwards or backwards along z. For a
    // direction (x, z) its radius is a·b / sqrt(b²x² + a²z²), the same as stretching the
    // direction onto a circle and back, but it stays defined when a limit is 0.
    const float sideways = movement.maxSidewaysSpeed;
    // Exactly sideways falls to the backwards limit, which then cancels out of the formula when it
    // is not 0.
    const float along =
        desiredMovementDirection.z > 0.0f ? movement.maxForwardSpeed : movement.maxBackwardsSpeed;
    const Vec3 flat =
        normalizedOrZero(Vec3(desiredMovementDirection.x, 0.0f, desiredMovementDirection.z));
    if (flat == Vec3(0.0f)) return 0.0f;  // straight up or down: no horizontal speed
    // Forward 6 and sideways 3 on an even diagonal give 18 / sqrt(22.5), about 3.8.
    const float denominator =
        std::sqrt(along * along * flat.x * flat.x + sideways * sideways * flat.z * flat.z);
    // Reached when the limit across the heading is 0, as when going straight ahead with no
    // sideways speed; the limit along the heading is then the answer.
    if (denominator < 1e-9f) return std::abs(flat.x) > std::abs(flat.z) ? sideways : along;
    return std::abs(sideways * along) / denominator;
}

// The take-off speed that gravity uses up at the given height, v = sqrt(2gh): height 1 under
// gravity 10 needs about 4.5. Negative products count as 0, which keeps the root defined.
float CharacterMotorC::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    return std::sqrt(std::max(0.0f, 2.0f * targetJumpHeight * movement.gravity));
}

dw::Routine CharacterMotorC::SubtractNewPlatformVelocity() {
    if (!movingPlatform.enabled || !transfersPlatformVelocity()) co_return;
    // A new platform has no measured velocity yet: `fixedUpdate` skips its first step and measures
    // in the second, hence the two waits.
    if (movingPlatform.newPlatform) {
        const dw::Ref<dw::Transform> platform = movingPlatform.activePlatform;
        co_await dw::nextFixedStep();
        co_await dw::nextFixedStep();
        // Still standing on the platform it landed on: the carried velocity was its own.
        if (grounded && platform == movingPlatform.activePlatform) co_return;
    }
    // Landing back on the same platform moving at 3 units per second, the character would
    // otherwise slide forward at 3 on top of being carried.
    movement.velocity -= movingPlatform.platformVelocity;
}

void CharacterMotorC::SetControllable(bool controllable) {
    canControl = controllable;
}

// Launches the character from outside. Leaving `grounded` set would press it back down and discard
// an upward velocity, so the next step must treat it as airborne.
void CharacterMotorC::SetVelocity(Vec3 velocity) {
    grounded = false;
    movement.velocity = velocity;
    movement.frameVelocity = Vec3(0.0f);
    object().sendMessage("OnExternalVelocity", {}, true);
}

// Stays true from take-off until landing, through the fall too; walking off an edge does not set
// it.
bool CharacterMotorC::IsJumping() const {
    return jumping.jumping;
}
bool CharacterMotorC::IsSliding() const {
    return grounded && sliding.enabled && TooSteep();
}
bool CharacterMotorC::IsTouchingCeiling() const {
    return dw::hasFlag(movement.collisionFlags, dw::CollisionFlags::Above);
}
bool CharacterMotorC::IsGrounded() const {
    return grounded;
}
Vec3 CharacterMotorC::GetDirection() const {
    return inputMoveDirection;
}

// Compares the normal's height with the cosine of the limit: at 45 degrees (0.707) a normal with y
// = 0.6 is too steep and one with 0.8 is not. Without a controller, the limit of 90 degrees lets
// upward-facing ground pass.
bool CharacterMotorC::TooSteep() const {
    const float slopeLimit = controller ? controller->slopeLimit : 90.0f;
    return groundNormal.y <= std::cos(glm::radians(slopeLimit));
}

// Tells what the latest move touched, whereas `grounded` is the remembered state; `UpdateFunction`
// compares the two to notice landing and falling.
bool CharacterMotorC::IsGroundedTest() const {
    return groundNormal.y > 0.01f;
}

float CharacterMotorC::GetMaxAcceleration(bool isGrounded) const {
    return isGrounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
}

bool CharacterMotorC::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           static_cast<bool>(movingPlatform.activePlatform);
}

// PermaLocked is left out because it moves the character with the platform even in the air, and
// adding the velocity would count that motion twice.
bool CharacterMotorC::transfersPlatformVelocity() const {
    return movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
           movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer;
}

// The centre of the capsule's bottom sphere: height 2, radius 0.5 and centre 0 give 0.5 below the
// position. The controller is used unchecked, so callers must have tested it, as `UpdateFunction`
// does.
Vec3 CharacterMotorC::lowerSphereCenter() const {
    const dw::CharacterController& cc = *controller;
    return tr->position() + dw::kUp * (cc.center.y - cc.height * 0.5f + cc.radius);
}

// --- Registration ----------------------------------------------------------------------------

DW_ENUM(MovementTransferOnJump, {{"None", MovementTransferOnJump::None},
                                 {"InitTransfer", MovementTransferOnJump::InitTransfer},
                                 {"PermaTransfer", MovementTransferOnJump::PermaTransfer},
                                 {"PermaLocked", MovementTransferOnJump::PermaLocked}});

DW_RECORD(CharacterMotorMovement) {
    r.field("maxForwardSpeed", &CharacterMotorMovement::maxForwardSpeed)
        .field("maxSidewaysSpeed", &CharacterMotorMovement::maxSidewaysSpeed)
        .field("maxBackwardsSpeed", &CharacterMotorMovement::maxBackwardsSpeed)
        .field("slopeSpeedMultiplier", &CharacterMotorMovement::slopeSpeedMultiplier)
        .field("maxGroundAcceleration", &CharacterMotorMovement::maxGroundAcceleration)
        .field("maxAirAcceleration", &CharacterMotorMovement::maxAirAcceleration)
        .field("gravity", &CharacterMotorMovement::gravity)
        .field("maxFallSpeed", &CharacterMotorMovement::maxFallSpeed)
        .field("collisionFlags", &CharacterMotorMovement::collisionFlags)
        .field("velocity", &CharacterMotorMovement::velocity)
        .field("frameVelocity", &CharacterMotorMovement::frameVelocity)
        .field("hitPoint", &CharacterMotorMovement::hitPoint)
        .field("lastHitPoint", &CharacterMotorMovement::lastHitPoint);
}

DW_RECORD(CharacterMotorJumping) {
    r.field("enabled", &CharacterMotorJumping::enabled)
        .field("baseHeight", &CharacterMotorJumping::baseHeight)
        .field("extraHeight", &CharacterMotorJumping::extraHeight)
        .field("perpAmount", &CharacterMotorJumping::perpAmount)
        .field("steepPerpAmount", &CharacterMotorJumping::steepPerpAmount)
        .field("jumping", &CharacterMotorJumping::jumping)
        .field("holdingJumpButton", &CharacterMotorJumping::holdingJumpButton)
        .field("lastStartTime", &CharacterMotorJumping::lastStartTime)
        .field("lastButtonDownTime", &CharacterMotorJumping::lastButtonDownTime)
        .field("jumpDir", &CharacterMotorJumping::jumpDir);
}

// `lastMatrix` has no entry here; it is taken afresh when a platform is adopted and in each fixed
// step that has one.
DW_RECORD(CharacterMotorMovingPlatform) {
    r.field("enabled", &CharacterMotorMovingPlatform::enabled)
        .field("movementTransfer", &CharacterMotorMovingPlatform::movementTransfer)
        .field("hitPlatform", &CharacterMotorMovingPlatform::hitPlatform)
        .field("activePlatform", &CharacterMotorMovingPlatform::activePlatform)
        .field("activeLocalPoint", &CharacterMotorMovingPlatform::activeLocalPoint)
        .field("activeGlobalPoint", &CharacterMotorMovingPlatform::activeGlobalPoint)
        .field("activeLocalRotation", &CharacterMotorMovingPlatform::activeLocalRotation)
        .field("activeGlobalRotation", &CharacterMotorMovingPlatform::activeGlobalRotation)
        .field("platformVelocity", &CharacterMotorMovingPlatform::platformVelocity)
        .field("newPlatform", &CharacterMotorMovingPlatform::newPlatform);
}

DW_RECORD(CharacterMotorSliding) {
    r.field("enabled", &CharacterMotorSliding::enabled)
        .field("slidingSpeed", &CharacterMotorSliding::slidingSpeed)
        .field("sidewaysControl", &CharacterMotorSliding::sidewaysControl)
        .field("speedControl", &CharacterMotorSliding::speedControl);
}

// The two messages let other components take away control or launch the character by name, without
// knowing this class.
DW_COMPONENT(CharacterMotorC) {
    c.field("canControl", &CharacterMotorC::canControl)
        .field("useFixedUpdate", &CharacterMotorC::useFixedUpdate)
        .field("inputMoveDirection", &CharacterMotorC::inputMoveDirection)
        .field("inputJump", &CharacterMotorC::inputJump)
        .field("movement", &CharacterMotorC::movement)
        .field("jumping", &CharacterMotorC::jumping)
        .field("movingPlatform", &CharacterMotorC::movingPlatform)
        .field("sliding", &CharacterMotorC::sliding)
        .field("grounded", &CharacterMotorC::grounded)
        .field("groundNormal", &CharacterMotorC::groundNormal)
        .field("lastGroundNormal", &CharacterMotorC::lastGroundNormal)
        .message("SetControllable", &CharacterMotorC::SetControllable)
        .message("SetVelocity", &CharacterMotorC::SetVelocity);
}
