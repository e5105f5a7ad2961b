#pragma once
// PlayerAnimationC: drives the creature's model through its clip animation player. At start it
// sets the speeds of the movement clips and marks the attack controller's model as played by
// clips; every frame it cross-fades to the run clip while the stick is deflected, and the F1 and
// F2 keys raise the creature in water and lower it above the floor. All of it halts while the
// time scale is 0.

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/ClipAnimationDriver.h"

namespace dw {
class Animation;
class SceneObject;
}  // namespace dw

class PlayerAnimationC : public dw::Component, public ClipAnimationDriver {
public:
    /// Height moved per frame (not per second) by the raise and lower keys.
    static constexpr float kRaisePerFrame = 0.7f;
    /// The creature is lowered only while its local height is above this.
    static constexpr float kFloorHeight = 19.25f;
    /// Stick deflection that counts as steering.
    static constexpr float kSteerThreshold = 0.1f;
    /// Layer of the flinch clip.
    static constexpr int kHurtLayer = 5;

    float runMaxAnimationSpeed = 1.0f;
    /// Speed of walk, right and left.
    float walkMaxAnimationSpeed = 0.5f;
    float backMaxAnimationSpeed = 1.0f;  // kept for scene files
    float sprintAnimationSpeed = 1.5f;   // kept for scene files
    /// The creature the keys move (the own object).
    dw::Ref<dw::SceneObject> player;
    /// The model whose clip animation player is driven (the attack controller's).
    dw::Ref<dw::SceneObject> mainModel;
    std::shared_ptr<dw::AnimationClip> idle;
    std::shared_ptr<dw::AnimationClip> run;
    std::shared_ptr<dw::AnimationClip> walk;
    std::shared_ptr<dw::AnimationClip> right;
    std::shared_ptr<dw::AnimationClip> left;
    /// The flinch clip (read by the attack controller), on layer 5.
    std::shared_ptr<dw::AnimationClip> hurt;

    void start() override;
    void update() override;

    /// Takes the model again from the attack controller and sets run, right and left to the run
    /// speed.
    void AnimationSpeedSet();

    // ClipAnimationDriver.
    [[nodiscard]] std::shared_ptr<dw::AnimationClip> flinchClip() const override { return hurt; }

private:
    [[nodiscard]] dw::Animation* animation() const;
    /// The clip's state on the model's player, added to it when the model lacks it.
    void setSpeed(const std::shared_ptr<dw::AnimationClip>& clip, float speed);
    void takeModel();
};
