/*
 * Switches a family of three models between resting and active on three button messages, and
 * mirrors the den-entrance flag onto a panel. Each toggle flips its own bool, plays a clip through
 * playFamily() and turns the companions' AI off or on through enableFamily(). sleep() and
 * SitinDen() call findCreature() first, since they pose the creature as well; stayinDen() leaves
 * it alone. The three bools are separate, but the models and AI components they act on are shared.
 */
#include "game/mission/InDen.h"

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/arpg/AIfriendC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/common/Tags.h"
#include "game/mission/enterINDen.h"
#include "game/player/PlayerAnimationC.h"

void InDen::start() {
    // The panel starts hidden; update() shows it once the entrance flag is set.
    if (pati) pati->setActive(false);
}

void InDen::update() {
    // The state is compared first, so setActive() is called on a change and not every frame.
    if (pati && pati->activeSelf() != enterINDen::denEntrance)
        pati->setActive(enterINDen::denEntrance);
}

void InDen::sleep() {
    findCreature();
    sleepplayer = !sleepplayer;
    if (sleepplayer) {
        if (cfpp1) cfpp1->setActive(false);
        playFamily("StartRest", true);
        // Not cancelled by a later toggle: the family falls asleep a second after the press.
        startRoutine(startsleep());
        if (player) player->setEnabled(false);
        enableFamily(false);
    } else {
        if (cfpp1) cfpp1->setActive(true);
        playFamily("EndRest", true);
        if (player) player->setEnabled(true);
        enableFamily(true);
    }
}

dw::Routine InDen::startsleep() {
    co_await dw::waitSeconds(kFallAsleepDelay);
    playFamily("Go To Sleep", true);
}

void InDen::SitinDen() {
    findCreature();
    Sit = !Sit;
    if (Sit) {
        playFamily("Rest", true);
        enableFamily(false);
    } else {
        enableFamily(true);
        playFamily("End Rest", true);
    }
}

void InDen::stayinDen() {
    stayFamily = !stayFamily;
    if (stayFamily) {
        playFamily("StartRest", false);
        enableFamily(false);
    } else {
        enableFamily(true);
        playFamily("EndRest", false);
    }
}

// Fills only what is still unset, so references given by the scene win. While no creature carries
// the tag the references stay as they are, the callers skip the null ones, and the next press
// looks again.
void InDen::findCreature() {
    // The creature is made by its spawner after the scene is built, so a scene cannot name its
    // parts: without them the den takes them from the creature tagged "Player".
    if (Playeranim && player) return;
    dw::SceneObject* creature = runtime().findWithTag(tags::kPlayer);
    if (!creature) return;
    if (!player) player = creature->getComponent<PlayerAnimationC>();
    if (!Playeranim) {
        const auto* attack = creature->getComponent<AttackTriggerC>();
        // The attack component names the object that holds the model; without it the search for an
        // animation begins at the creature itself.
        dw::SceneObject* model = attack && attack->mainModel ? attack->mainModel.get() : creature;
        Playeranim = model->getComponentInChildren<dw::Animation>();
    }
}

// A missing model is skipped, so the family may be incomplete. withPlayer is false only for the
// stay toggle, where the creature keeps its own animation.
void InDen::playFamily(const char* clip, bool withPlayer) {
    if (withPlayer && Playeranim) Playeranim->play(clip);
    if (Mateanim) Mateanim->play(clip);
    if (Childanim) Childanim->play(clip);
}

void InDen::enableFamily(bool enabled) {
    if (mate) mate->setEnabled(enabled);
    if (child) child->setEnabled(enabled);
}

DW_COMPONENT(InDen) {
    c.field("Playeranim", &InDen::Playeranim)
        .field("Mateanim", &InDen::Mateanim)
        .field("Childanim", &InDen::Childanim)
        .field("sleepplayer", &InDen::sleepplayer)
        .field("stayFamily", &InDen::stayFamily)
        .field("Sit", &InDen::Sit)
        .field("mate", &InDen::mate)
        .field("child", &InDen::child)
        .field("player", &InDen::player)
        .field("pati", &InDen::pati)
        .field("cfpp1", &InDen::cfpp1)
        .message("sleep", &InDen::sleep)
        .message("SitinDen", &InDen::SitinDen)
        .message("stayinDen", &InDen::stayinDen);
}
