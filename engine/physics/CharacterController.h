#pragma once
// CharacterController: an upright capsule moved by displacement. move() sweeps the capsule
// through the world, slides along what it meets, climbs steps up to stepOffset, will not walk
// up slopes steeper than slopeLimit, and keeps skinWidth of air between itself and what it
// touches. Every contact of a move is reported, before move() returns, to every component of
// the controller's object through onControllerColliderHit.
//
// The capsule is also a collider of the world (kinematic): triggers, queries and dynamic
// bodies see it. `isTrigger` does not apply to it. Capsule sizes follow the transform's scale
// (radius by the larger of x and z, height by y); it stays upright whatever the rotation.

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace dw {

class CharacterController : public Collider {
public:
    float height = 2.0f;
    float radius = 0.5f;
    Vec3 center{0.0f};
    /// Degrees; ground steeper than this is not walked up.
    float slopeLimit = 45.0f;
    /// Tallest ledge climbed without a jump.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;

    /// Moves by `displacement` (world space) and returns where the capsule touched.
    CollisionFlags move(Vec3 displacement);

    /// The last move touched ground below.
    [[nodiscard]] bool isGrounded() const noexcept {
        return hasFlag(flags_, CollisionFlags::Below);
    }
    /// Flags of the last move.
    [[nodiscard]] CollisionFlags collisionFlags() const noexcept { return flags_; }
    /// Distance really travelled by the last move, divided by the step's delta time.
    [[nodiscard]] Vec3 velocity() const noexcept { return velocity_; }
    /// World-space centre of the capsule.
    [[nodiscard]] Vec3 worldCenter() const;

    [[nodiscard]] ShapeSpec shapeSpec() const override;

private:
    class Mover;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0.0f};
    bool badInputLogged_ = false;
};

}  // namespace dw
