/*
 * Drives an enemy: each frame it looks for a target and then steps a state machine that waits,
 * chases and stands to strike. Blows, skills and knock-back run as routines beside update and
 * steer it through shared flags. `freeze` and `flinch` hold back the state step, `attacking` and
 * `castSkill` stop a second blow or skill from starting over the first, and `cancelAttack` makes a
 * routine give up at the end of its cast. The blow itself is a spawned template that receives the
 * attack values. A passive enemy makes no target search and only switches its patrol's running by
 * the player's distance.
 */
#include "game/foundation/AIsetC.h"

#include <limits>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arpg/BulletStatusC.h"
#include "game/common/Layers.h"
#include "game/common/Tags.h"
#include "game/foundation/Enterwater.h"
#include "game/foundation/FighterStatus.h"
#include "game/foundation/PatrolSwitch.h"

using dw::Vec3;

namespace {

// The target search looks only at the layer the player's creature and its allies are on.
constexpr int kTargetMask = 1 << layers::kHunted;

// The layer mask narrows the search, but the tag decides: anything else found on that layer is
// passed over.
bool isTarget(const dw::SceneObject& o) {
    return o.compareTag(tags::kPlayer) || o.compareTag(tags::kAlly);
}

float horizontalDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z));
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

void AIsetC::start() {
    object().setTag(tags::kEnemy);
    if (!attackPoint) attackPoint = &transform();
    if (!mainModel) mainModel = &object();
    status_ = getComponent<FighterStatus>();
    patrol_ = getComponent<PatrolSwitch>();
    controller_ = getComponent<dw::CharacterController>();
    voice_ = getComponent<dw::AudioSource>();
    physics_ = &runtime().service<dw::PhysicsWorld>();
    if (status_) {
        status_->setModel(mainModel, useKinetix);
        // Copies taken once; launch hands them to every blow, so a later change in the status does
        // not reach the blows by itself.
        atk = status_->attackPower();
        matk = status_->magicPower();
    }
    followState = AIState::Idle;
    if (useKinetix) {
        if (!animator) animator = mainModel->getComponent<dw::Animator>();
    } else {
        // The flinch plays over whatever the creature is doing and hands back to it at its end.
        if (dw::Animation* anim = clipPlayer(); anim && hurtAnimation) {
            if (!anim->hasClip(hurtAnimation->name())) anim->addClip(hurtAnimation);
            anim->state(hurtAnimation->name()).layer = 1;
        }
        playClip(idleAnimation);
    }
}

// --- Frame -------------------------------------------------------------------------------------

void AIsetC::update() {
    // Written every frame, so a value set from outside does not last. With a range of 0 the sight
    // test in stateStep can never hold, and a passive enemy leaves Idle only through being hurt or
    // flinching.
    detectRange = Agressive ? kAggressiveRange : 0.0f;
    FindClosestEnemy();
    if (!Agressive) FindClosest();
    if (useKinetix) {
        // Set before the early returns below, so the animator sees the flinch both begin and end.
        if (dw::Animator* a = stateMachine()) a->setBool("hurt", flinch);
    }
    const float dt = time().deltaTime();
    if (flinch) {
        // Knock-back takes the place of the state step; scaling by dt keeps the distance pushed
        // independent of the frame rate.
        if (controller_) controller_->move(knock * kKnockBackSpeed * dt);
        return;
    }
    // The target is tested here because stateStep dereferences it without a check.
    if (freeze || (status_ && status_->isFrozen()) || !followTarget) return;
    stateStep(dt);
}

void AIsetC::FindClosestEnemy() {
    // A passive enemy takes nothing from the search, so it makes none.
    if (!Agressive || !physics_) return;
    float radius = detectRange;
    // A wounded enemy searches beyond its chase limit: a detectRange of 15 with a lostSight of 30
    // would give a radius of 48.
    if (isHurt()) radius += lostSight + 3.0f;
    const Vec3 here = transform().position();
    physics_->overlapSphere(here, radius, found_, kTargetMask);
    // The smallest squared distance wins; of equals, the first in the query's order stays.
    dw::Collider* closest = nullptr;
    float closestSquared = std::numeric_limits<float>::infinity();
    for (dw::Collider* c : found_) {
        if (!isTarget(c->object())) continue;
        const Vec3 d = c->transform().position() - here;
        const float squared = glm::dot(d, d);
        if (squared < closestSquared) {
            closestSquared = squared;
            closest = c;
        }
    }
    // When nothing is found the earlier target stays; giving up a chase is left to the distance
    // test in stateStep.
    if (closest) followTarget = &closest->transform();
}

void AIsetC::FindClosest() {
    gos = runtime().findWithTag(tags::kPlayer);
    // Without a player distance1 keeps its last value, and the patrol below is still switched by
    // it.
    if (gos) distance1 = glm::length(gos->transform().position() - transform().position());
    if (!patrol_) return;
    // Between the two limits neither branch runs, so the patrol keeps its present gait instead of
    // flickering around a single threshold.
    if (distance1 < kRunNear)
        patrol_->setRun(true);
    else if (distance1 > kRunFar)
        patrol_->setRun(false);
}

// Idle and Pausing measure level distance, Moving the full one: a target 3 to the side and 4 above
// is 3 away for the first two and 5 away for Moving.
void AIsetC::stateStep(float dt) {
    const Vec3 here = transform().position();
    const Vec3 there = followTarget->position();
    switch (followState) {
        case AIState::Idle: {
            distance = horizontalDistance(here, there);
            const bool inSight =
                distance < detectRange && std::abs(here.y - there.y) <= kWakeHeight;
            // Being hurt wakes the enemy whatever the target's distance or height.
            if (inSight || isHurt()) {
                followState = AIState::Moving;
                startChaseAnimation();
            }
            break;
        }
        case AIState::Moving: {
            const float d = glm::length(there - here);
            if (d <= approachDistance) {
                followState = AIState::Pausing;
                fadeToIdle();
                startAttack();
            } else if (d < lostSight) {
                // Straight ahead, level: no gravity and no climbing of its own.
                if (controller_) controller_->move(transform().forward() * speed * dt);
                // A passive enemy is not turned here, so it moves on along the heading it already
                // has.
                if (Agressive) lookAtTarget();
            } else {
                // Health has to be restored before going Idle, because isHurt alone would wake the
                // enemy again at its next step.
                if (status_) status_->restoreFullHealth();
                followState = AIState::Idle;
                fadeToIdle();
            }
            break;
        }
        // No blow starts from this state: the first comes on arrival in Moving, and CheckDistance
        // chains the ones after it.
        case AIState::Pausing:
            lookAtTarget();
            distance = horizontalDistance(here, there);
            if (distance > approachDistance) {
                followState = AIState::Moving;
                startChaseAnimation();
            }
            break;
        // Nothing in this step leaves Patrol; a flinch does, by setting Moving.
        case AIState::Patrol:
            break;
    }
}

Vec3 AIsetC::GetDestination() const {
    if (!followTarget) return transform().position();
    const Vec3 there = followTarget->position();
    // The target's place at the enemy's own height, so that looking at it turns the enemy without
    // tilting it.
    return {there.x, transform().position().y, there.z};
}

bool AIsetC::isHurt() const {
    // An enemy without a status counts as unhurt.
    return status_ && status_->currentHealth() < status_->maximumHealth();
}

bool AIsetC::isSwimmingCrocodile() const {
    // Depends on the object's exact name as well as the swim flag, so a renamed object loses its
    // swimming clips.
    return Enterwater::swim && object().name() == kCrocodile;
}

void AIsetC::lookAtTarget() {
    if (!followTarget) return;
    const Vec3 destination = GetDestination();
    // Standing exactly on the target there is no way to face.
    if (horizontalDistance(destination, transform().position()) > 1e-4f)
        transform().lookAt(destination);
}

// --- Attacks -----------------------------------------------------------------------------------

void AIsetC::startAttack() {
    startRoutine(Attack(), "Attack");
}

dw::Routine AIsetC::Attack() {
    // Flinch leaves this raised; if it stayed up, the new blow would be dropped at the end of its
    // cast.
    cancelAttack = false;
    // Nothing starts while the enemy is knocked back, held by a stun or web, or already busy.
    // Held next to its target, it goes back to the chase, which strikes again as soon as it is
    // free.
    if (flinch || (status_ && status_->isFrozen()) || freeze || attacking) {
        if (!attacking && !freeze) followState = AIState::Moving;
        co_return;
    }
    attacking = true;
    // Held through both waits, so the enemy neither walks nor changes state until the delay is
    // over.
    freeze = true;
    if (useKinetix) {
        if (dw::Animator* a = stateMachine(); a && attackAnimation)
            a->play(attackAnimation->name());
    } else if (isSwimmingCrocodile()) {
        playByName(kSwimAttackClip);
    } else {
        playClip(attackAnimation);
    }
    co_await dw::waitSeconds(attackCast);
    // Only the cast can be interrupted. With a cast of 0.4 s and a delay of 1 s, a flinch at 0.2 s
    // stops the blow, while one at 0.6 s comes after it was launched.
    if (cancelAttack) {
        freeze = false;
        attacking = false;
        co_return;
    }
    if (!flinch) playVoice(attackVoice);
    launch(bulletPrefab);
    co_await dw::waitSeconds(attackDelay);
    // Both flags must fall before CheckDistance, since an Attack it starts gives up while either
    // is still up.
    attacking = false;
    freeze = false;
    startChaseAnimation();
    CheckDistance();
}

// Closes the attack loop: with an approachDistance of 2, a target at 1.5 is struck again and one
// at 2.5 is chased.
void AIsetC::CheckDistance() {
    // The target may have gone during the waits of the blow that led here.
    if (!followTarget) {
        fadeToIdle();
        followState = AIState::Idle;
        return;
    }
    const float d = glm::length(followTarget->position() - transform().position());
    if (d <= approachDistance) {
        lookAtTarget();
        startAttack();
    } else {
        followState = AIState::Moving;
        startChaseAnimation();
    }
}

void AIsetC::launch(const dw::TemplateRef& blow) {
    if (!blow || !attackPoint) return;
    dw::SceneObject* made =
        runtime().instantiate(blow, attackPoint->position(), attackPoint->rotation());
    if (!made) return;
    // A template without this component is still spawned, but it gets no attack values and no
    // owner from here.
    if (auto* bullet = made->getComponent<BulletStatusC>())
        bullet->Setting(atk, matk, tags::kEnemy, &object());
}

// --- Flinch ------------------------------------------------------------------------------------

void AIsetC::Flinch(Vec3 dir) {
    // A stable enemy ignores the whole reaction: no voice, no push, and its cast goes on.
    if (stability) return;
    if (status_ && status_->currentHealth() > 0) playVoice(hurtVoice);
    // Reaches an attack and a skill alike, since both look at this flag once their cast time is
    // over.
    cancelAttack = true;
    lookAtTarget();
    // Pushed along the blow, level: the enemy never moves up or down by itself.
    const Vec3 level(dir.x, 0.0f, dir.z);
    const float length = glm::length(level);
    // A blow along (3, 5, 4) becomes (3, 0, 4) of length 5 and so (0.6, 0, 0.8). A purely vertical
    // one has no level direction and pushes nowhere, which also avoids dividing by zero.
    knock = length > 1e-6f ? level / length : Vec3(0.0f);
    startRoutine(KnockBack(), "KnockBack");
    if (!useKinetix) {
        if (dw::Animation* anim = clipPlayer(); anim && hurtAnimation) {
            if (!anim->hasClip(hurtAnimation->name())) anim->addClip(hurtAnimation);
            anim->playQueued(hurtAnimation->name(), dw::QueueMode::PlayNow);
        }
        startChaseAnimation();
    }
    // This rouses an Idle enemy as well, though the chase waits until the flinch has ended and
    // needs a target.
    followState = AIState::Moving;
}

// Only keeps the time; update does the pushing for as long as `flinch` is up.
dw::Routine AIsetC::KnockBack() {
    flinch = true;
    co_await dw::waitSeconds(kKnockBackSeconds);
    flinch = false;
}

// --- Skills ------------------------------------------------------------------------------------

void AIsetC::ActivateSkill(dw::TemplateRef skill, float castTime, float delay, std::string anim,
                           float dist) {
    // The template and the clip name are moved into the routine's own parameters, so they outlive
    // this call while it waits.
    startRoutine(UseSkill(std::move(skill), castTime, delay, std::move(anim), dist), "UseSkill");
}

dw::Routine AIsetC::UseSkill(dw::TemplateRef skill, float castTime, float delay, std::string anim,
                             float dist) {
    cancelAttack = false;
    if (flinch || !followTarget) co_return;
    // The reach is exclusive: with a dist of 6, a target at 5.9 is cast at and one at exactly 6 is
    // not. A refused skill is dropped, not queued.
    if (glm::length(followTarget->position() - transform().position()) >= dist) co_return;
    if (status_ && (status_->isSilenced() || status_->isFrozen())) co_return;
    if (castSkill) co_return;
    castSkill = true;
    freeze = true;
    if (useKinetix) {
        if (dw::Animator* a = stateMachine()) a->play(anim);
    } else {
        playByName(anim);
    }
    co_await dw::waitSeconds(castTime);
    // As with a blow, a flinch during the cast means that nothing is launched; the flags are
    // lowered so the enemy is not left held.
    if (cancelAttack) {
        castSkill = false;
        freeze = false;
        co_return;
    }
    launch(skill);
    co_await dw::waitSeconds(delay);
    // Unlike Attack, this does not check the distance afterwards; stateStep carries on from
    // whatever state is set.
    castSkill = false;
    freeze = false;
    startChaseAnimation();
}

// --- Animation and voice -----------------------------------------------------------------------

dw::Animation* AIsetC::clipPlayer() const {
    // Looked up on every call, so a changed mainModel takes effect at once.
    dw::SceneObject* model = mainModel ? mainModel.get() : &object();
    return model->getComponent<dw::Animation>();
}

void AIsetC::startChaseAnimation() {
    if (useKinetix) {
        if (dw::Animator* a = stateMachine()) a->setBool("run", true);
        return;
    }
    // Comes before the movingAnimation check, so the swim clip plays even when no moving clip is
    // set.
    if (isSwimmingCrocodile()) {
        playByName(kSwimClip);
        return;
    }
    dw::Animation* anim = clipPlayer();
    if (!anim || !movingAnimation) return;
    // The clip is played by name, so it has to be in the player first; adding it on demand also
    // covers a model set after start.
    if (!anim->hasClip(movingAnimation->name())) anim->addClip(movingAnimation);
    anim->crossFade(movingAnimation->name(), kFadeSeconds);
}

void AIsetC::fadeToIdle() {
    if (useKinetix) {
        if (dw::Animator* a = stateMachine()) a->setBool("run", false);
        return;
    }
    dw::Animation* anim = clipPlayer();
    if (!anim || !idleAnimation) return;
    if (!anim->hasClip(idleAnimation->name())) anim->addClip(idleAnimation);
    anim->crossFade(idleAnimation->name(), kFadeSeconds);
}

void AIsetC::playClip(const std::shared_ptr<dw::AnimationClip>& clip) {
    dw::Animation* anim = clipPlayer();
    if (!anim || !clip) return;
    if (!anim->hasClip(clip->name())) anim->addClip(clip);
    anim->play(clip->name());
}

void AIsetC::playByName(const std::string& name) {
    // With only a name there is no clip to add, so one the player lacks is skipped and the current
    // animation goes on.
    if (dw::Animation* anim = clipPlayer(); anim && anim->hasClip(name)) anim->play(name);
}

void AIsetC::playVoice(const std::shared_ptr<dw::AudioClip>& clip) {
    if (clip && voice_) voice_->playOneShot(clip);
}

const char* AIsetC::stateName(AIState state) {
    switch (state) {
        case AIState::Moving:
            return "Moving";
        case AIState::Pausing:
            return "Pausing";
        case AIState::Idle:
            return "Idle";
        case AIState::Patrol:
            return "Patrol";
    }
    // Reached only by a value outside the enum, such as a bad cast. The names above match the enum
    // registration below and are the ones the status report prints.
    return "Idle";
}

// --- Registration ------------------------------------------------------------------------------

DW_ENUM(AIsetC::AIState, {{"Moving", AIsetC::AIState::Moving},
                          {"Pausing", AIsetC::AIState::Pausing},
                          {"Idle", AIsetC::AIState::Idle},
                          {"Patrol", AIsetC::AIState::Patrol}});

// The pointers that start looks up, such as status_ and controller_, are not listed, while working
// state such as `attacking` and `knock` is. Flinch is also registered as a message under its name.
DW_COMPONENT(AIsetC) {
    c.field("Agressive", &AIsetC::Agressive)
        .field("mainModel", &AIsetC::mainModel)
        .field("followTarget", &AIsetC::followTarget)
        .field("approachDistance", &AIsetC::approachDistance)
        .field("detectRange", &AIsetC::detectRange)
        .field("lostSight", &AIsetC::lostSight)
        .field("speed", &AIsetC::speed)
        .field("useKinetix", &AIsetC::useKinetix)
        .field("animator", &AIsetC::animator)
        .field("movingAnimation", &AIsetC::movingAnimation)
        .field("walkAnimation", &AIsetC::walkAnimation)
        .field("idleAnimation", &AIsetC::idleAnimation)
        .field("attackAnimation", &AIsetC::attackAnimation)
        .field("hurtAnimation", &AIsetC::hurtAnimation)
        .field("flinch", &AIsetC::flinch)
        .field("stability", &AIsetC::stability)
        .field("freeze", &AIsetC::freeze)
        .field("bulletPrefab", &AIsetC::bulletPrefab)
        .field("attackPoint", &AIsetC::attackPoint)
        .field("attackCast", &AIsetC::attackCast)
        .field("attackDelay", &AIsetC::attackDelay)
        .field("followState", &AIsetC::followState)
        .field("distance", &AIsetC::distance)
        .field("atk", &AIsetC::atk)
        .field("matk", &AIsetC::matk)
        .field("knock", &AIsetC::knock)
        .field("cancelAttack", &AIsetC::cancelAttack)
        .field("attacking", &AIsetC::attacking)
        .field("castSkill", &AIsetC::castSkill)
        .field("gos", &AIsetC::gos)
        .field("attackVoice", &AIsetC::attackVoice)
        .field("hurtVoice", &AIsetC::hurtVoice)
        .field("distance1", &AIsetC::distance1)
        .message("Flinch", &AIsetC::Flinch);
}
