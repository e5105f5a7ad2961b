#pragma once
// AttackTriggerC: the player creature's combat. It wires the creature to the orbit camera and
// the minimap camera when the scene loads; every frame it remembers an enemy within reach,
// applies the short pushes of a knockback or a melee lunge, points the attack point where the
// player aims and reads the attack input. It runs the two attack combos (each blow launches a
// copy of the attack template, which carries the damage), offers the slow-motion finisher
// `Attack`, reacts to being hit (`Flinch`), and its trigger volume swallows humans and fish,
// collects diamonds and notices water.
//
// It sits on the creature beside StatusC, CharacterMotorC, the character controller and an
// audio source.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/physics/RaycastHit.h"
#include "game/arpg/KinetixDriven.h"
#include "game/common/SharedFlags.h"

namespace dw {
class Animation;
class CharacterController;
class Collider;
class SceneObject;
class Texture2D;
}  // namespace dw
class CharacterMotorC;
class StatusC;

class AttackTriggerC : public dw::Component, public KinetixDriven, public AttackTriggerFlags {
public:
    /// What the creature's movement does during a combo.
    enum class whileAtk {
        MeleeFwd = 0,  // the motor's control is off and the creature lunges forward
        Immobile = 1,  // the motor's control is off
        WalkFree = 2,  // the player keeps control
    };
    /// How the attack point is aimed.
    enum class AimType {
        Normal = 0,   // it takes the orbit camera's aim rotation
        Raycast = 1,  // it looks at what lies under the centre of the view
    };
    /// The creature's voices.
    struct AtkSound {
        /// One per combo step.
        std::vector<std::shared_ptr<dw::AudioClip>> attackComboVoice =
            std::vector<std::shared_ptr<dw::AudioClip>>(3);
        std::shared_ptr<dw::AudioClip> magicCastVoice;
        /// Played on a flinch.
        std::shared_ptr<dw::AudioClip> hurtVoice;
    };

    static constexpr float kLungeSeconds = 0.2f;
    static constexpr float kLungeSpeed = 5.0f;
    static constexpr float kKnockbackSeconds = 0.2f;
    static constexpr float kKnockbackSpeed = 6.0f;
    /// A pause this much longer than the attack pause starts the combo again from its first step.
    static constexpr float kComboResetGap = 0.5f;
    static constexpr float kFinisherTimeScale = 0.4f;
    /// Game seconds of the finisher's slow motion.
    static constexpr float kFinisherSeconds = 1.5f;
    /// A diamond stays this long after it is taken (its sound plays out).
    static constexpr float kDiamondDelay = 0.5f;
    /// An enemy counts as in front of the player's view within 60 degrees of it.
    static constexpr float kInFrontCosine = 0.5f;
    /// Layer of the first combo's clips on the clip animation player.
    static constexpr int kComboLayer = 15;
    /// The state-machine animator's closing pause is the state's length less this.
    static constexpr float kKinetixPauseTrim = 0.3f;

    // --- Fields, in the order the design gives them -----------------------------------------
    /// The visible model with the clip animation player (the own object when unset).
    dw::Ref<dw::SceneObject> mainModel;
    /// Where every blow is launched from; made from attackPointPrefab when unset.
    dw::Ref<dw::Transform> attackPoint;
    /// The camera pivot of the ray-cast aim mode.
    dw::Ref<dw::Transform> cameraZoomPoint;
    /// The blow each combo step launches (carries a BulletStatusC).
    dw::TemplateRef attackPrefab;
    /// The model is driven by the state-machine animator instead of the clip animation player.
    bool useKinetix = false;
    whileAtk whileAttack = whileAtk::MeleeFwd;
    AimType aimingType = AimType::Normal;
    // Skill slots, filled by the skill window; nothing here reads them.
    std::vector<dw::TemplateRef> skillPrefab = std::vector<dw::TemplateRef>(3);
    std::vector<std::shared_ptr<dw::Texture2D>> skillIcon =
        std::vector<std::shared_ptr<dw::Texture2D>>(3);
    int skillIconSize = 80;
    float skillDelay = 0.3f;
    std::vector<std::shared_ptr<dw::AnimationClip>> skillAnimation =
        std::vector<std::shared_ptr<dw::AnimationClip>>(3);
    float skillAnimationSpeed = 1.0f;
    std::vector<int> manaCost = std::vector<int>(3);
    /// The pause after a combo's last blow is running: no attack input is read.
    bool atkDelay = false;
    /// Attack input and the per-frame pushes are off.
    bool freeze = false;
    /// Pause after a blow before the next; also how long after a blow new input is refused.
    float attackSpeed = 0.15f;
    /// Game time before which no new combo is accepted.
    float nextFire = 0.0f;
    /// Wind-up between starting a blow's clip and launching the blow.
    float atkDelay1 = 0.1f;
    /// Clips of the first combo (the finisher).
    std::vector<std::shared_ptr<dw::AnimationClip>> attackCombo =
        std::vector<std::shared_ptr<dw::AnimationClip>>(3);
    /// Clips of the second combo (the attack input).
    std::vector<std::shared_ptr<dw::AnimationClip>> attackCombo1 =
        std::vector<std::shared_ptr<dw::AnimationClip>>(3);
    float attackAnimationSpeed = 1.0f;
    /// The flinch clip, taken from PlayerAnimationC at set-up.
    std::shared_ptr<dw::AnimationClip> hurt;
    /// Radius of the enemy search.
    float detectRange = 10.0f;
    /// A melee lunge is under way.
    bool meleefwd = false;
    /// A combo routine is running.
    bool isCasting = false;
    /// Combo step: index of the next clip, shared by both combos.
    int c = 0;
    /// Blows requested and not yet launched.
    int conCombo = 0;
    /// The main camera, found at set-up by the tag "MainCamera".
    dw::Ref<dw::Transform> Maincam;
    dw::TemplateRef attackPointPrefab;
    /// Physical and magic attack captured when a combo starts.
    int str = 0;
    int matk = 0;
    /// A knockback is under way, along `knock` (world space).
    bool flinch = false;
    dw::Vec3 knock{0.0f};
    AtkSound sound;
    /// The creature's companion (set by the spawner).
    dw::Ref<dw::SceneObject> pet;
    /// The camera object shown during the finisher.
    dw::Ref<dw::SceneObject> AttackCam;
    /// The remembered attack target.
    dw::Ref<dw::Transform> Object;
    /// Effects: entry 0 is made where a "human" is swallowed, entry 1 where a "fish" is; entry 2
    /// is made once as a hidden child of the creature and shown while it is in water.
    std::vector<dw::TemplateRef> bloodParticles = std::vector<dw::TemplateRef>(3);
    // The in-water flag `stayWater` is AttackTriggerFlags::stayWater.

    // --- Engine hooks -------------------------------------------------------------------------
    void awake() override;
    void update() override;
    void onDisable() override;
    void onTriggerEnter(dw::Collider& other) override;
    void onTriggerStay(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;

    // --- Operations ---------------------------------------------------------------------------
    /// The finisher: the first combo in slow motion; physical hits kill outright meanwhile.
    void Attack();
    /// The creature was hit and is pushed along `dir`.
    void Flinch(dw::Vec3 dir);
    /// 1 Immobile, 2 WalkFree, anything else MeleeFwd.
    void WhileAttackSet(int watk);

    // The routines (started by the input, Attack and Flinch).
    dw::Routine AttackCombo();
    dw::Routine AttackCombo1();
    dw::Routine MeleeDash();
    dw::Routine KnockBack();

    /// The shown water effect made from bloodParticles entry 2, if any.
    [[nodiscard]] dw::SceneObject* waterEffect() const { return waterEffect_.get(); }

    // KinetixDriven.
    void markKinetixDriven() override { useKinetix = true; }

private:
    dw::Routine runCombo(const std::vector<std::shared_ptr<dw::AnimationClip>>& clips,
                         bool firstClipOnClipPlayer);
    /// Starts the clip of a combo step and returns the closing pause.
    float playComboClip(const std::shared_ptr<dw::AnimationClip>& clip);
    void launchBlow();
    void aimAttackPoint();
    void aimByRaycast();
    void searchEnemy();
    /// The player's view across the ground (unit length).
    [[nodiscard]] dw::Vec3 viewDirection() const;
    void setMotorControl(bool on);
    void playVoice(const std::shared_ptr<dw::AudioClip>& clip);
    void swallow(dw::SceneObject& prey, const dw::TemplateRef& effect, int& tally);
    void collectDiamond(dw::SceneObject& diamond);
    void showWaterEffect(bool shown);
    void pointMinimapCamera();
    void endSlowMotion();
    [[nodiscard]] dw::Animation* modelAnimation() const;
    [[nodiscard]] bool isOwnCollider(const dw::Collider& collider) const;

    StatusC* status_ = nullptr;
    CharacterMotorC* motor_ = nullptr;
    dw::CharacterController* controller_ = nullptr;
    dw::Ref<dw::SceneObject> waterEffect_;
    std::vector<dw::Collider*> nearby_;                    // reused by the enemy search
    std::vector<dw::RaycastHit> aimHits_;                  // reused by the ray-cast aim
    std::vector<dw::Ref<dw::SceneObject>> takenDiamonds_;  // taken, not yet removed
};
