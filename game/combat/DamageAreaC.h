#pragma once
// DamageAreaC: a hazard volume that hurts the player once on every entry.

#include "engine/core/Component.h"

class DamageAreaC : public dw::Component {
public:
    /// Damage dealt to the player on each entry (element Normal).
    int damage = 50;

    void onTriggerEnter(dw::Collider& other) override;
};
