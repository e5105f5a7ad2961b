/*
 * Copies damage and shooter tag from one blow to a dependent piece, once at start.
 */
#include "game/combat/BulletChildGetDamageC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/arpg/BulletStatusC.h"

void BulletChildGetDamageC::start() {
    if (!master) return;
    const BulletStatusC* from = master->getComponent<BulletStatusC>();
    BulletStatusC* to = getComponent<BulletStatusC>();
    // Unless both objects have a BulletStatusC, the piece keeps its own values.
    if (!from || !to) return;
    to->totalDamage = from->totalDamage;
    to->shooterTag = from->shooterTag;
}

DW_COMPONENT(BulletChildGetDamageC) {
    c.field("master", &BulletChildGetDamageC::master);
}
