/*
 * Sets the speeds of the movement clips and moves the creature up or down by key. The work rests
 * on mainModel: takeModel fills it, animation() finds the clip player on it and setSpeed writes
 * through that player. start and AnimationSpeedSet therefore call takeModel before they set a
 * speed, while update uses the model last taken.
 */
#include "game/player/PlayerAnimationC.h"

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/combat/AttackTriggerC.h"
#include "game/common/InputNames.h"

using dw::Vec3;

void PlayerAnimationC::start() {
    player = &object();
    takeModel();
    // PlayerInputControllerC copies this flag in its own start, and the copy decides how the roll
    // clips are played.
    if (auto* attack = getComponent<AttackTriggerC>()) attack->useKinetix = false;
    setSpeed(run, runMaxAnimationSpeed);
    setSpeed(right, walkMaxAnimationSpeed);
    setSpeed(left, walkMaxAnimationSpeed);
    setSpeed(walk, walkMaxAnimationSpeed);
    if (hurt) {
        if (dw::Animation* anim = animation()) {
            // The clip has to be on the player before its state is looked up by name on the next
            // line.
            if (!anim->hasClip(hurt->name())) anim->addClip(hurt);
            anim->state(hurt->name()).layer = kHurtLayer;
        }
    }
}

// Without an attack controller, or with one that has no model, the own object stands in, so
// mainModel is set after each call.
void PlayerAnimationC::takeModel() {
    auto* attack = getComponent<AttackTriggerC>();
    mainModel = attack && attack->mainModel ? attack->mainModel.get() : &object();
}

// The walk clip keeps its speed. With the defaults, right and left go from 0.5 to 1.
void PlayerAnimationC::AnimationSpeedSet() {
    takeModel();
    setSpeed(run, runMaxAnimationSpeed);
    setSpeed(right, runMaxAnimationSpeed);
    setSpeed(left, runMaxAnimationSpeed);
}

void PlayerAnimationC::update() {
    // A window that stops the game sets the time scale to 0, and that halts the creature: the
    // keys move it by a fixed amount per frame, which no scaled frame time would stop.
    if (time().timeScale() == 0.0f) return;
    const dw::Input& input = runtime().service<dw::Input>();
    const float h = input.getAxis(inputnames::kHorizontal);
    const float v = input.getAxis(inputnames::kVertical);
    // Pulling back alone does not count: v = -0.5 with h = 0 starts no run clip, while h = -0.5
    // does.
    if ((h > kSteerThreshold || h < -kSteerThreshold || v > kSteerThreshold) && run) {
        if (dw::Animation* anim = animation(); anim && anim->hasClip(run->name()))
            anim->crossFade(run->name());
    }

    dw::SceneObject* moved = player ? player.get() : &object();
    dw::Transform& t = moved->transform();
    // Both tests read the height from before this frame's moves, so the two keys together
    // cancel out.
    const float y = t.localPosition().y;
    if (input.getKey(inputnames::kRaiseKey) && AttackTriggerC::stayWater)
        t.setLocalPosition(t.localPosition() + Vec3(0.0f, kRaisePerFrame, 0.0f));
    // The test comes before the step, so the last step can end under the floor height: from 19.5
    // the creature drops to 18.8, and the next frame refuses to lower it.
    if (y > kFloorHeight && input.getKey(inputnames::kLowerKey))
        t.setLocalPosition(t.localPosition() - Vec3(0.0f, kRaisePerFrame, 0.0f));
}

// Gives null when the model has no clip player, so callers test the result before use.
dw::Animation* PlayerAnimationC::animation() const {
    dw::SceneObject* model = mainModel ? mainModel.get() : &object();
    return model->getComponent<dw::Animation>();
}

// A clip left unset is skipped, so a creature may lack some of the movement clips.
void PlayerAnimationC::setSpeed(const std::shared_ptr<dw::AnimationClip>& clip, float speed) {
    if (!clip) return;
    dw::Animation* anim = animation();
    if (!anim) return;
    if (!anim->hasClip(clip->name())) anim->addClip(clip);
    anim->state(clip->name()).speed = speed;
}

DW_COMPONENT(PlayerAnimationC) {
    c.field("runMaxAnimationSpeed", &PlayerAnimationC::runMaxAnimationSpeed)
        .field("walkMaxAnimationSpeed", &PlayerAnimationC::walkMaxAnimationSpeed)
        .field("backMaxAnimationSpeed", &PlayerAnimationC::backMaxAnimationSpeed)
        .field("sprintAnimationSpeed", &PlayerAnimationC::sprintAnimationSpeed)
        .field("player", &PlayerAnimationC::player)
        .field("mainModel", &PlayerAnimationC::mainModel)
        .field("idle", &PlayerAnimationC::idle)
        .field("run", &PlayerAnimationC::run)
        .field("walk", &PlayerAnimationC::walk)
        .field("right", &PlayerAnimationC::right)
        .field("left", &PlayerAnimationC::left)
        .field("hurt", &PlayerAnimationC::hurt)
        .message("AnimationSpeedSet", &PlayerAnimationC::AnimationSpeedSet);
}
