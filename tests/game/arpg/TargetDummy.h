#pragma once
// A fighting character as the action-RPG helpers see it: a DamageReceiver that takes a hit's
// amount less its defence (at least 1), or "Evaded" while it dodges, and keeps every hit it got.
// The real status with its element table and death is tested with the combat code.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/arpg/DamageReceiver.h"

namespace arpgtest {

class TargetDummy : public dw::Component, public DamageReceiver {
public:
    struct Hit {
        bool magic = false;
        int amount = 0;
        int element = 0;
        bool operator==(const Hit&) const = default;
    };

    std::string OnDamage(int amount, int element) override {
        return take(false, amount, element, def);
    }
    std::string OnMagicDamage(int amount, int element) override {
        return take(true, amount, element, mdef);
    }
    [[nodiscard]] int currentHealth() const override { return health; }
    [[nodiscard]] int maximumHealth() const override { return maxHealth; }
    [[nodiscard]] const std::string& displayName() const override { return name; }

    std::string name;
    int health = 1000;
    int maxHealth = 1000;
    int def = 0;
    int mdef = 0;
    bool dodge = false;
    std::vector<Hit> hits;

private:
    std::string take(bool magic, int amount, int element, int defence) {
        hits.push_back({magic, amount, element});
        if (dodge) return "Evaded";
        const int damage = std::max(amount - defence, 1);
        health -= damage;
        return std::to_string(damage);
    }
};

}  // namespace arpgtest
