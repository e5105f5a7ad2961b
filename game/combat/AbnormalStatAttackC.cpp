/*
 * Turns a trigger contact into at most one roll: the contact is checked for the opposing side,
 * then for a character that is already inside, and only then does the chance decide whether the
 * state reaches its StatusC.
 */
#include "game/combat/AbnormalStatAttackC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/arpg/BulletStatusC.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"

// Marked as taken even without a BulletStatusC beside it; the side set in the field then stands.
void AbnormalStatAttackC::takeShooterTag() {
    tookShooterTag_ = true;
    if (const BulletStatusC* bullet = getComponent<BulletStatusC>())
        shooterTag = bullet->shooterTag;
}

void AbnormalStatAttackC::start() {
    if (!tookShooterTag_) takeShooterTag();
}

void AbnormalStatAttackC::onTriggerEnter(dw::Collider& other) {
    // A blow can touch something in the physics step before its own start: it takes its side
    // then, so an enemy's blow never counts as the player's.
    if (!tookShooterTag_) takeShooterTag();
    dw::SceneObject& target = other.object();
    const bool opponent = (shooterTag == tags::kPlayer && target.compareTag(tags::kEnemy)) ||
                          (shooterTag == tags::kEnemy && target.compareTag(tags::kPlayer));
    if (!opponent) return;
    // Occupancy is counted by the object that holds the StatusC, so the colliders of one character
    // share an entry; without a status the touched object stands for itself.
    const StatusC* status = target.getComponentInParent<StatusC>();
    if (inside_.enter(other, status ? status->object() : target)) InflictAbnormalStats(target);
}

void AbnormalStatAttackC::onTriggerExit(dw::Collider& other) {
    inside_.exit(other);
}

void AbnormalStatAttackC::InflictAbnormalStats(dw::SceneObject& target) {
    // The roll passes when it is not above chance, so a roll of 0 would pass even at 0 percent;
    // this return keeps that from happening. At 30, a roll of 30 passes and 31 fails.
    if (chance < 1) return;
    if (random().range(0, 100) > chance) return;
    if (StatusC* status = target.getComponentInParent<StatusC>()) {
        status->ApplyAbnormalStat(static_cast<int>(inflictStatus), statusDuration);
    }
}

DW_ENUM(AbnormalStatAttackC::AbStat, {{"Poison", AbnormalStatAttackC::AbStat::Poison},
                                      {"Silence", AbnormalStatAttackC::AbStat::Silence},
                                      {"Stun", AbnormalStatAttackC::AbStat::Stun},
                                      {"WebbedUp", AbnormalStatAttackC::AbStat::WebbedUp}});

DW_COMPONENT(AbnormalStatAttackC) {
    c.field("inflictStatus", &AbnormalStatAttackC::inflictStatus)
        .field("chance", &AbnormalStatAttackC::chance)
        .field("statusDuration", &AbnormalStatAttackC::statusDuration)
        .field("shooterTag", &AbnormalStatAttackC::shooterTag);
}
