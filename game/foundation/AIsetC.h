#pragma once
// AIsetC: the brain of a hostile creature. Every frame it picks or keeps a target, steps a small
// state machine (idle, chase, pause-and-attack), moves the creature with its character
// controller, turns it towards the target and plays its clips. An attack is a routine that winds
// up, launches a blow (a copy of a template carrying the damage) and recovers, then strikes again
// or gives chase. It answers the blows' "Flinch", and casts skills for the monster-skill
// component.
//
// Aggressive enemies search for the player and allies around them and hunt them; passive ones
// ignore everything until they are hurt, and meanwhile tell their patrol when the player is near.
//
// It sits beside the character's status, a character controller, an audio source and, for the
// passive kind, a patrol component. The damage itself is the launched blow's business.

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
#include "game/arpg/SkillCaster.h"

namespace dw {
class Animation;
class Animator;
class AudioSource;
class CharacterController;
class Collider;
class PhysicsWorld;
class SceneObject;
}  // namespace dw
class FighterStatus;
class PatrolSwitch;

class AIsetC : public dw::Component, public SkillCaster {
public:
    enum class AIState {
        Moving = 0,   // chasing the target
        Pausing = 1,  // standing at the target, attacking
        Idle = 2,     // waiting
        Patrol = 3,   // another component drives the creature
    };

    /// Search radius of an aggressive enemy (a passive one searches nothing).
    static constexpr float kAggressiveRange = 15.0f;
    /// A target more than this far above or below does not wake an idle enemy.
    static constexpr float kWakeHeight = 4.0f;
    /// The player within this distance asks a passive enemy's patrol to run; beyond the second
    /// it lets it go (between the two nothing changes).
    static constexpr float kRunNear = 15.0f;
    static constexpr float kRunFar = 17.0f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kKnockBackSeconds = 0.2f;
    static constexpr float kKnockBackSpeed = 6.0f;
    /// The crocodile's clips while an enemy is in water.
    static constexpr const char* kCrocodile = "crocodile";
    static constexpr const char* kSwimClip = "Swiming Leg";
    static constexpr const char* kSwimAttackClip = "Swiming Attack";

    // --- Fields, in the order of the design ---------------------------------------------------
    bool Agressive = false;
    /// The model with the clip animation player or animator (the own object when unset).
    dw::Ref<dw::SceneObject> mainModel;
    dw::Ref<dw::Transform> followTarget;
    /// The enemy stops and attacks this close to its target.
    float approachDistance = 2.0f;
    /// Rewritten every frame: 15 for aggressive enemies, 0 for passive ones.
    float detectRange = 15.0f;
    /// A chase this long is given up.
    float lostSight = 100.0f;
    /// Chase speed, units per second.
    float speed = 4.0f;
    /// Animate through a state-machine animator instead of the clip animation player.
    bool useKinetix = false;
    dw::Ref<dw::Animator> animator;
    std::shared_ptr<dw::AnimationClip> movingAnimation;
    /// The patrol's walking clip.
    std::shared_ptr<dw::AnimationClip> walkAnimation;
    std::shared_ptr<dw::AnimationClip> idleAnimation;
    /// Also the animator state played for an attack.
    std::shared_ptr<dw::AnimationClip> attackAnimation;
    std::shared_ptr<dw::AnimationClip> hurtAnimation;
    /// The 0.2 s knock-back after a hit is under way.
    bool flinch = false;
    /// The enemy ignores "Flinch" altogether.
    bool stability = false;
    /// An attack or a skill is under way: the frame update does nothing.
    bool freeze = false;
    /// The blow an attack launches (carries a BulletStatusC).
    dw::TemplateRef bulletPrefab;
    /// Where blows and skills are launched, with its rotation (the own transform when unset).
    dw::Ref<dw::Transform> attackPoint;
    /// Wind-up and recovery of an attack, seconds.
    float attackCast = 0.3f;
    float attackDelay = 0.5f;
    AIState followState = AIState::Idle;
    /// Last horizontal distance to the target (idle and pausing).
    float distance = 0.0f;
    /// Attack values handed to each blow, taken from the status at start.
    int atk = 0;
    int matk = 0;
    /// Direction of the knock-back while `flinch` is set.
    dw::Vec3 knock{0.0f};
    /// Set by "Flinch": the blow or skill being wound up is dropped.
    bool cancelAttack = false;
    bool attacking = false;
    bool castSkill = false;
    /// The player, as a passive enemy last found it.
    dw::Ref<dw::SceneObject> gos;
    std::shared_ptr<dw::AudioClip> attackVoice;
    std::shared_ptr<dw::AudioClip> hurtVoice;
    /// A passive enemy's last distance to the player.
    float distance1 = 0.0f;

    // --- Engine hooks -------------------------------------------------------------------------
    void start() override;
    void update() override;

    // --- Operations ---------------------------------------------------------------------------
    /// A blow hit the enemy, coming along `dir`: it is knocked back and its pending blow dropped.
    void Flinch(dw::Vec3 dir);
    void ActivateSkill(dw::TemplateRef skill, float castTime, float delay, std::string anim,
                       float dist) override;
    [[nodiscard]] dw::Transform* skillTarget() const override { return followTarget.get(); }
    /// The target's position at the enemy's own height.
    [[nodiscard]] dw::Vec3 GetDestination() const;

    // The steps and routines of the behaviour.
    void FindClosestEnemy();
    void FindClosest();
    void CheckDistance();
    dw::Routine Attack();
    dw::Routine KnockBack();
    dw::Routine UseSkill(dw::TemplateRef skill, float castTime, float delay, std::string anim,
                         float dist);

    /// "Moving", "Pausing", "Idle" or "Patrol".
    [[nodiscard]] static const char* stateName(AIState state);

private:
    void stateStep(float dt);
    [[nodiscard]] bool isHurt() const;
    [[nodiscard]] bool isSwimmingCrocodile() const;
    void startAttack();
    void lookAtTarget();
    void startChaseAnimation();
    void fadeToIdle();
    void playClip(const std::shared_ptr<dw::AnimationClip>& clip);
    void playByName(const std::string& name);
    void playVoice(const std::shared_ptr<dw::AudioClip>& clip);
    void launch(const dw::TemplateRef& blow);
    [[nodiscard]] dw::Animation* clipPlayer() const;
    [[nodiscard]] dw::Animator* stateMachine() const { return animator.get(); }

    FighterStatus* status_ = nullptr;
    PatrolSwitch* patrol_ = nullptr;
    dw::CharacterController* controller_ = nullptr;
    dw::AudioSource* voice_ = nullptr;
    dw::PhysicsWorld* physics_ = nullptr;
    std::vector<dw::Collider*> found_;  // reused by the target search
};
