/*
 * Makes a creature wander by alternating between standing (state 0) and walking (state 1) on a
 * random heading. wait times the current state; turn starts a walk and goIdle ends it, each
 * resetting the timer and switching the animation. An AIsetC, when present, supplies the animation
 * setup at start and afterwards decides by its followState whether wandering may go on.
 */
#include "game/world/PatrollingAiC.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "game/foundation/Enterwater.h"

namespace {

constexpr float kFadeSeconds = 0.2f;

dw::Animation* clipPlayerOf(const dw::Ref<dw::SceneObject>& model) {
    return model ? model->getComponent<dw::Animation>() : nullptr;
}

// Adds the clip to the player on first use. With no player or no clip, whatever is playing carries
// on.
void crossFade(dw::Animation* anim, const std::shared_ptr<dw::AnimationClip>& clip) {
    if (!anim || !clip) return;
    if (!anim->hasClip(clip->name())) anim->addClip(clip);
    anim->crossFade(clip->name(), kFadeSeconds);
}

}  // namespace

void PatrollingAiC::start() {
    if (!ai) ai = getComponent<AIsetC>();
    controller_ = getComponent<dw::CharacterController>();
    // The AI's values replace those set in the scene, even where the AI's are empty.
    if (AIsetC* brain = ai.get()) {
        movingAnimation = brain->movingAnimation;
        walkAnimation = brain->walkAnimation;
        idleAnimation = brain->idleAnimation;
        mainModel = brain->mainModel;
        useKinetix = brain->useKinetix;
        animator = brain->animator;
    }
    // The model falls back to this object first, because the animator is then looked up on the
    // model.
    if (!mainModel) mainModel = &object();
    if (!animator) animator = mainModel->getComponent<dw::Animator>();
}

void PatrollingAiC::update() {
    // Run starts a walk at once, before the AI is asked. i is set after turn, which may clear it;
    // the other way round this could turn the creature every frame.
    if (Run && i == 0) {
        turn();
        i = 1;
    }
    // While the AI is busy, wait stands still too, so the interrupted walk or rest later resumes
    // with its remaining time.
    if (!aiLetsItWalk()) return;
    const float dt = time().deltaTime();
    if (state == 1 && controller_) controller_->move(transform().forward() * speed * dt);
    // turn zeroes wait, so with a positive moveDuration the next check cannot end the new walk in
    // the same frame.
    if (wait >= idleDuration && state == 0) turn();
    if (wait >= moveDuration && state == 1) goIdle();
    wait += dt;
}

// Without an AI the creature wanders freely.
bool PatrollingAiC::aiLetsItWalk() const {
    const AIsetC* brain = ai.get();
    if (!brain) return true;
    return brain->followState == AIsetC::AIState::Idle ||
           brain->followState == AIsetC::AIState::Moving;
}

void PatrollingAiC::turn() {
    dw::Vec3 euler = transform().eulerAngles();
    // A whole-degree heading; pitch and roll are kept.
    euler.y = static_cast<float>(random().range(0, 360));
    transform().setEulerAngles(euler);
    if (movingAnimation && !useKinetix) {
        i = 0;
        dw::Animation* anim = clipPlayerOf(mainModel);
        // The crocodile is recognised by its object name and plays its swim clip by name while the
        // shared swim flag is set. If the clip is not there, the current animation stays.
        if (Enterwater::swim && object().name() == AIsetC::kCrocodile) {
            if (anim && anim->hasClip(AIsetC::kSwimClip)) anim->play(AIsetC::kSwimClip);
        } else {
            crossFade(anim, walkAnimation);
        }
    } else if (useKinetix) {
        if (dw::Animator* a = animator.get()) a->setBool("run", true);
    }
    // Set whichever animation branch ran, so a creature without clips still walks.
    state = 1;
    wait = 0.0f;
}

void PatrollingAiC::goIdle() {
    if (useKinetix) {
        if (dw::Animator* a = animator.get()) a->setBool("run", false);
    } else {
        crossFade(clipPlayerOf(mainModel), idleAnimation);
    }
    state = 0;
    wait = 0.0f;
}

DW_COMPONENT(PatrollingAiC) {
    c.field("speed", &PatrollingAiC::speed)
        .field("ai", &PatrollingAiC::ai)
        .field("state", &PatrollingAiC::state)
        .field("movingAnimation", &PatrollingAiC::movingAnimation)
        .field("walkAnimation", &PatrollingAiC::walkAnimation)
        .field("idleAnimation", &PatrollingAiC::idleAnimation)
        .field("mainModel", &PatrollingAiC::mainModel)
        .field("idleDuration", &PatrollingAiC::idleDuration)
        .field("moveDuration", &PatrollingAiC::moveDuration)
        .field("useKinetix", &PatrollingAiC::useKinetix)
        .field("animator", &PatrollingAiC::animator)
        .field("Run", &PatrollingAiC::Run)
        .field("wait", &PatrollingAiC::wait)
        .field("i", &PatrollingAiC::i);
}
