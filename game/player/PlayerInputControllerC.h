#pragma once
// PlayerInputControllerC: turns the virtual input into the creature's movement. Every frame it
// hands the character motor a move request relative to the creature's facing and a jump
// request, raises the motor's speed limits while sprinting, spends and refills a stamina pool,
// and rolls out of the way on a double tap of a movement button; in the GUI pass it draws the
// stamina gauge. It only writes into the motor and the status component.

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dw {
class CharacterController;
class SceneObject;
class Texture2D;
}  // namespace dw
class CharacterMotorC;
class StatusC;

class PlayerInputControllerC : public dw::Component {
public:
    /// The double-tap dodge roll.
    struct DodgeSetting {
        bool canDodgeRoll = false;
        /// Stamina taken by one roll.
        int staminaUse = 25;
        std::shared_ptr<dw::AnimationClip> dodgeForward;
        std::shared_ptr<dw::AnimationClip> dodgeLeft;
        std::shared_ptr<dw::AnimationClip> dodgeRight;
        std::shared_ptr<dw::AnimationClip> dodgeBack;
    };

    /// A roll needs at least this much stamina, whatever it uses.
    static constexpr float kRollStaminaNeeded = 25.0f;
    static constexpr float kRollSeconds = 0.5f;
    static constexpr float kRollSpeed = 8.0f;
    /// Layer of the roll clips on the clip animation player.
    static constexpr int kRollLayer = 18;
    /// Below this forward deflection a sprint ends.
    static constexpr float kSprintMinVertical = 0.02f;
    /// Recovery time a frame that returns a point leaves gathered.
    static constexpr float kRecoveryStep = 0.02f;

    /// The model whose clip animation player plays the roll clips (the status's model).
    dw::Ref<dw::SceneObject> mainModel;
    float walkSpeed = 6.0f;
    float sprintSpeed = 12.0f;
    bool canSprint = true;
    bool sprint = false;
    /// Stamina is refilling.
    bool recover = false;
    /// Recovery seconds gathered before a stamina point comes back.
    float staminaRecover = 1.4f;
    /// Seconds between two stamina points drained while sprinting.
    float useStamina = 0.04f;
    bool dodging = false;
    std::shared_ptr<dw::Texture2D> staminaGauge;
    std::shared_ptr<dw::Texture2D> staminaBorder;
    float maxStamina = 100.0f;
    float stamina = 100.0f;
    /// Game time of the last movement-button press that could begin a double tap (one for all
    /// four directions).
    float lastTime = 0.0f;
    /// Recovery timer, seconds.
    float recoverStamina = 0.0f;
    /// Direction of the current or last roll, in the creature's own frame.
    dw::Vec3 dir{0.0f, 0.0f, 1.0f};
    /// Rolls play through the state-machine driver (copied from the attack controller).
    bool useKinetix = true;
    DodgeSetting dodgeRollSetting;
    dw::Ref<CharacterMotorC> motor;
    dw::Ref<dw::CharacterController> controller;

    void start() override;
    void update() override;
    void onGui(dw::Gui& gui) override;

    /// Drains stamina while the sprint lasts.
    dw::Routine Dasher();
    /// One roll with the clip.
    dw::Routine DodgeRoll(std::shared_ptr<dw::AnimationClip> clip);
    /// One recovery step: a point back, or the pool full.
    void StaminaRecovery();

private:
    void detectRolls();
    void endSprint();
    void setSpeedLimits(float speed);
    void playRollClip(const std::shared_ptr<dw::AnimationClip>& clip);
    [[nodiscard]] bool grounded() const;

    StatusC* status_ = nullptr;
    /// Counts sprint starts: a sprint that ends and starts again in one frame keeps one drain.
    unsigned sprintRun_ = 0;
};
