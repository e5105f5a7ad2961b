#pragma once
// PlayerKinetixAnimationC: the animation driver of a creature whose model is driven by a
// state-machine animator rather than by the clip animation player. It marks the creature's
// attack controller and status as such, plays the attack and roll states by name, and plays
// any state asked for through the "PlayAnim" message (a stun or web pose, say).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Animator;
class SceneObject;
}  // namespace dw

class PlayerKinetixAnimationC : public dw::Component {
public:
    /// The model with the animator: the own object, or below it, when unset.
    dw::Ref<dw::SceneObject> mainModel;
    /// The animator's jump parameter, cleared by every attack state.
    std::string jumpParameter = "jump";

    void awake() override;

    /// Plays the attack (or roll) state of that name and clears the jump parameter.
    void AttackAnimation(std::string stateName);
    /// Plays the state of that name.
    void PlayAnim(std::string stateName);

    /// The animator driven, or nullptr.
    [[nodiscard]] dw::Animator* animator() const;
};
