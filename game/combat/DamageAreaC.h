#pragma once
// DamageAreaC: a hazard volume that hurts the player once on every entry, however many of the
// creature's colliders (its body and its mouth) meet it.

#include "engine/core/Component.h"
#include "game/combat/TriggerOccupants.h"

class DamageAreaC : public dw::Component {
public:
    /// Damage dealt to the player on each entry (element Normal).
    int damage = 50;

    void onTriggerEnter(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;

private:
    TriggerOccupants inside_;
};
