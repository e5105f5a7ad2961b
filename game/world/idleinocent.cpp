/*
 * Measures each frame how far this object is from the player and enables or disables the AI and
 * patrol found on `enemy`, which may be a different object. Without a player nothing is switched.
 */
#include "game/world/idleinocent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/Tags.h"
#include "game/foundation/AIsetC.h"
#include "game/world/PatrollingAiC.h"

void idleinocent::update() {
    player = runtime().findWithTag(tags::kPlayer);
    if (!player) return;
    dist = glm::length(player->transform().position() - transform().position());
    findBrains();
    if (dist > kOffBeyond) {
        // Repeated every frame beyond the limit, so an AI enabled elsewhere is switched off again
        // here.
        if (ai_) ai_->setEnabled(false);
        on_ = false;
    } else if (dist < kOnWithin) {
        if (ai_) ai_->setEnabled(true);
        on_ = true;
    } else {
        return;
    }
    if (patrol_) patrol_->setEnabled(on_);
}

void idleinocent::findBrains() {
    dw::SceneObject* creature = enemy.get();
    // A null creature does not return early: it goes on to clear both references, so an earlier
    // creature's brains are no longer switched.
    if (creature == brainsOf_.get() && creature) return;
    brainsOf_ = creature;
    ai_.reset(creature ? creature->getComponent<AIsetC>() : nullptr);
    patrol_.reset(creature ? creature->getComponent<PatrollingAiC>() : nullptr);
}

DW_COMPONENT(idleinocent) {
    c.field("player", &idleinocent::player)
        .field("enemy", &idleinocent::enemy)
        .field("dist", &idleinocent::dist);
}
