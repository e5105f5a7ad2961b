/*
 * Runs eating and drinking frame by frame. update() finds the carcass and the player by tag,
 * decides whether the eat button shows, plays the eating clip while eat::press is set, and calls
 * endMeal() once end is set as well. endMeal() pays out health and starts ragdolDestroy(), which
 * removes the carcass after a delay and clears both flags. Drinking, flagged by water, borrows the
 * same clip and adds mana.
 */
#include "game/mission/eatgameplay.h"

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"
#include "game/mission/eat.h"
#include "game/mission/show_eatbtn.h"
#include "game/mission/water.h"

bool eatgameplay::end = false;

namespace {
constexpr char kEatButtonName[] = "EatButton";
}

void eatgameplay::start() {
    runtime().time().setTimeScale(1.0f);
    anim = getComponent<dw::Animation>();
    if (anim) {
        if (dw::AnimationState* chewing = anim->findState(kEatingClip))
            chewing->layer = kEatingLayer;
    }
    // A button set by the scene wins; otherwise inactive objects are searched too, since the
    // button may be hidden at this point.
    if (!eatbtn) eatbtn = runtime().findIncludingInactive(kEatButtonName);
}

void eatgameplay::update() {
    dw::Runtime& rt = runtime();
    // Looked up afresh each frame, so a carcass destroyed since the last one is not kept here.
    ragdol = rt.findWithTag(tags::kRagdol);
    player = rt.findWithTag(tags::kPlayer);

    // The prey rule first, then the carcass rule, which has the last word.
    if (!player) {
        showEatButton(false);
    } else {
        if (show_eatbtn::showeatbtn)
            showEatButton(true);
        else if (!ragdol)
            showEatButton(false);
        // With prey flagged but a carcass out of reach, this second rule hides the button again.
        if (ragdol) {
            dist = glm::distance(player->transform().position(), ragdol->transform().position());
            showEatButton(dist <= kReach);
        }
    }

    if (eat::press) {
        if (show_eatbtn::showeatbtn) play();
        if (ragdol && !end) play();
        if (end) endMeal();
    } else {
        // A turn given to this object's local rotation lasts only while the eat flag is set.
        transform().setLocalRotation(dw::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    if (water::drinkWater) {
        play();
        // The limit is tested before the gain, so mana can end above kManaUpTo by as much as
        // kDrinkMana. The gain comes once per frame, not per second.
        if (StatusC* status = player ? player->getComponent<StatusC>() : nullptr;
            status && status->mana <= kManaUpTo)
            status->mana += kDrinkMana;
    }
}

void eatgameplay::endMeal() {
    showEatButton(false);
    if (!ragdol) return;
    if (auto* body = ragdol->getComponent<dw::Rigidbody>()) body->useGravity = true;
    startRoutine(ragdolDestroy(), "ragdolDestroy");
    if (StatusC* status = player ? player->getComponent<StatusC>() : nullptr;
        status && status->health <= kHealthyUpTo)
        status->health += kMealHealth;
}

dw::Routine eatgameplay::ragdolDestroy() {
    co_await dw::waitSeconds(kCarcassDelay);
    // Whatever carcass the look-up holds by now, which need not be the one eaten.
    if (ragdol) runtime().destroy(*ragdol);
    // Both flags are cleared even when no carcass was left to destroy, so the next meal starts
    // from a clean state.
    end = false;
    eat::press = false;
}

void eatgameplay::showEatButton(bool shown) {
    // Several rules may call this in one frame; the comparison drops the calls that would change
    // nothing.
    if (eatbtn && eatbtn->activeSelf() != shown) eatbtn->setActive(shown);
}

void eatgameplay::play() {
    if (anim) anim->play(kEatingClip);
}

DW_COMPONENT(eatgameplay) {
    c.field("ragdol", &eatgameplay::ragdol)
        .field("player", &eatgameplay::player)
        .field("anim", &eatgameplay::anim)
        .field("dist", &eatgameplay::dist)
        .field("eatbtn", &eatgameplay::eatbtn);
}
