/*
 * Turns trigger contacts of the player's colliders into element 0 hits, with the occupant record
 * telling a first contact from a further one.
 */
#include "game/combat/DamageAreaC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"

void DamageAreaC::onTriggerEnter(dw::Collider& other) {
    dw::SceneObject& target = other.object();
    if (!target.compareTag(tags::kPlayer)) return;
    StatusC* status = target.getComponentInParent<StatusC>();
    // The status is tested first because its object is passed to the occupant record.
    if (status && inside_.enter(other, status->object())) status->OnDamage(damage, 0);
}

void DamageAreaC::onTriggerExit(dw::Collider& other) {
    inside_.exit(other);
}

DW_COMPONENT(DamageAreaC) {
    c.field("damage", &DamageAreaC::damage);
}
