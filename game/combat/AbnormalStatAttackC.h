#pragma once
// AbnormalStatAttackC: lets a blow inflict an abnormal state (poison, silence, stun, web) on the
// opponents its trigger volume touches, by chance, through their status's ApplyAbnormalStat.
// It sits beside the blow's BulletStatusC, whose side it takes. An opponent that touches it with
// several colliders gets one roll per entry.

#include <string>

#include "engine/core/Component.h"
#include "game/combat/TriggerOccupants.h"

namespace dw {
class SceneObject;
}

class AbnormalStatAttackC : public dw::Component {
public:
    /// The same numbers as StatusC::ApplyAbnormalStat.
    enum class AbStat { Poison = 0, Silence = 1, Stun = 2, WebbedUp = 3 };

    AbStat inflictStatus = AbStat::Poison;
    /// Chance in percent.
    int chance = 100;
    /// Seconds handed to ApplyAbnormalStat (poison: floor of it in ticks).
    float statusDuration = 5.5f;
    /// The side of the blow, taken from its BulletStatusC when the component starts.
    std::string shooterTag = "Player";

    void start() override;
    void onTriggerEnter(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;

    /// Rolls the chance and, when it passes, applies the state to the target's status.
    void InflictAbnormalStats(dw::SceneObject& target);

private:
    void takeShooterTag();
    bool tookShooterTag_ = false;
    TriggerOccupants inside_;
};
