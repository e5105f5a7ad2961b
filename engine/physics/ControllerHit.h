#pragma once
// ControllerHit: one contact of a character controller's move, handed during the move to
// Component::onControllerColliderHit on every component of the controller's object.

#include "engine/core/Math.h"

namespace dw {

class CharacterController;
class Collider;
class SceneObject;
class Transform;

struct ControllerHit {
    CharacterController* controller = nullptr;
    /// The collider touched.
    Collider* collider = nullptr;
    /// Contact point on the touched collider's surface, world space.
    Vec3 point{0.0f};
    /// Surface normal at the contact, pointing towards the controller.
    Vec3 normal{0.0f};
    /// Unit direction of the part of the move that met the collider.
    Vec3 moveDirection{0.0f};
    /// Distance that part of the move travelled before the contact.
    float moveLength = 0.0f;

    [[nodiscard]] SceneObject& object() const;
    [[nodiscard]] Transform& transform() const;
};

}  // namespace dw
