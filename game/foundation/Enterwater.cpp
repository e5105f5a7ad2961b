/*
 * Sorts trigger contacts by tag, with exit undoing what enter did; objects carrying neither tag
 * change nothing.
 */
#include "game/foundation/Enterwater.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

// Being static, it is not cleared by start(); a raised value lasts until an enemy leaves or
// resetFoundationStatics runs.
bool Enterwater::swim = false;

void Enterwater::start() {
    showButton(false);
}

void Enterwater::onTriggerEnter(dw::Collider& other) {
    const dw::SceneObject& o = other.object();
    if (o.compareTag(tags::kPlayer))
        showButton(true);
    else if (o.compareTag(tags::kEnemy))
        swim = true;
}

void Enterwater::onTriggerExit(dw::Collider& other) {
    const dw::SceneObject& o = other.object();
    if (o.compareTag(tags::kPlayer))
        showButton(false);
    else if (o.compareTag(tags::kEnemy))
        swim = false;
}

void Enterwater::showButton(bool shown) {
    // A volume without a button still drives swim.
    if (Waterbtn) Waterbtn->setActive(shown);
}

DW_COMPONENT(Enterwater) {
    c.field("Waterbtn", &Enterwater::Waterbtn);
}
