/*
 * Draws a blow's damage once, at launch, and applies it on contact. Setting has to run before the
 * first contact, because hit deals whatever totalDamage holds. A contact goes from onTriggerEnter
 * to hit, which checks the sides with canHit, finds the DamageReceiver and lets it work out the
 * damage dealt. The pop-up, health display, effect, feedback and push then follow from that one
 * result, and a blow that does not penetrate is removed last.
 */
#include "game/arpg/BulletStatusC.h"

#include <algorithm>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/arpg/DamagePopupC.h"
#include "game/arpg/DamageReceiver.h"
#include "game/arpg/EnemyHealthDisplayC.h"
#include "game/arpg/HitFeedbackC.h"
#include "game/common/Tags.h"

namespace {

// Damage is formed in 64 bits, so extreme attack values cannot wrap around.
int saturate(long long v) {
    // Clamps to the int range: 3,000,000,000 becomes 2,147,483,647 instead of turning negative.
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void BulletStatusC::Setting(int str, int mag, std::string tag, dw::SceneObject* owner) {
    // Only the attack value that matches AttackType is kept, so AttackType must be set before this
    // call.
    playerAttack = AttackType == AtkType::Magic ? mag : str;
    shooterTag = std::move(tag);
    shooter = owner;
    dw::Random& rng = random();
    const int r = rng.range(damage, damageMax);
    // A percentage around 100: a variance of 15 draws from 85 up to, not including, 115.
    const int p = rng.range(saturate(100LL - variance), saturate(100LL + variance));
    // With an attack of 5, a draw of 12 and 90 percent, 17 * 90 / 100 gives 15. Multiplying before
    // dividing keeps the percentage from being lost to integer division.
    totalDamage =
        saturate((static_cast<long long>(playerAttack) + r) * p / 100);  // fraction dropped
}

void BulletStatusC::start() {
    variance = std::clamp(variance, 1, 100);
}

void BulletStatusC::onTriggerEnter(dw::Collider& other) {
    hit(other.object());
}

// Pairs not listed here miss, so no side hits its own tag and an unknown shooter side hits
// nothing.
bool BulletStatusC::canHit(std::string_view shooterSide, std::string_view targetTag) {
    if (shooterSide == tags::kPlayer)
        return targetTag == tags::kEnemy || targetTag == tags::kInnocent;
    if (shooterSide == tags::kAlly) return targetTag == tags::kInnocent;
    if (shooterSide == tags::kEnemy) return targetTag == tags::kPlayer || targetTag == tags::kAlly;
    return false;
}

bool BulletStatusC::hit(dw::SceneObject& target) {
    // A blow already spent (or stopped by a wall) in this physics step hits nothing more, even
    // when its target has several colliders.
    if (object().isDestroying()) return false;
    // The tag is read from the touched object itself, while the receiver may sit on a parent, so a
    // child with its own collider needs the right tag too.
    if (!canHit(shooterTag, target.tag())) return false;
    DamageReceiver* receiver = target.getComponentInParent<DamageReceiver>();
    if (!receiver) return false;

    dw::Runtime& rt = runtime();
    // Position and life are read before the damage is applied, since the damage may kill the
    // target and change both.
    const dw::Vec3 targetPosition = target.transform().position();
    const bool wasAlive = receiver->currentHealth() > 0;
    const std::string dealt = AttackType == AtkType::Magic
                                  ? receiver->OnMagicDamage(totalDamage, static_cast<int>(element))
                                  : receiver->OnDamage(totalDamage, static_cast<int>(element));

    if (popup) {
        if (dw::SceneObject* shown =
                rt.instantiate(popup, targetPosition, target.transform().rotation())) {
            // Shows the text the receiver returned rather than totalDamage, so the pop-up tells
            // what the receiver made of the blow.
            if (auto* text = shown->getComponentInChildren<DamagePopupC>()) text->damage = dealt;
        }
    }
    if (shooterTag != tags::kEnemy) {
        // The shooter may have left the scene while the blow was in flight; the hit still counts,
        // only the display is skipped.
        if (dw::SceneObject* owner = shooter.get()) {
            if (auto* display = owner->getComponent<EnemyHealthDisplayC>()) {
                display->ShowTarget(receiver->maximumHealth(), target, receiver->displayName());
            }
        }
    }
    if (hitEffect) rt.instantiate(hitEffect, transform().position(), transform().rotation());
    // The last argument is true only for the blow that takes health from above zero to zero or
    // less, so striking a target already at zero is not a second kill.
    if (auto* feedback = getComponent<HitFeedbackC>())
        feedback->onHit(target, shooter.get(), wasAlive && receiver->currentHealth() <= 0);
    // A target that died of this hit and left the scene is not pushed.
    if (flinch && target.activeInHierarchy()) {
        // Points from the blow to where the target stood before the damage, height included.
        dw::Vec3 dir = targetPosition - transform().position();
        const float length = glm::length(dir);
        // A blow that sits exactly on its target pushes it nowhere rather than by a NaN.
        dir = length > 0.0f ? dir / length : dw::Vec3(0.0f);
        target.sendMessage("Flinch", dir);
    }
    // Left to the end because the steps above still use this object's transform and components. A
    // penetrating blow stays, and a later contact deals the same totalDamage, with no new draw.
    if (!penetrate) rt.destroy(object());
    return true;
}

DW_ENUM(BulletStatusC::AtkType,
        {{"Physic", BulletStatusC::AtkType::Physic}, {"Magic", BulletStatusC::AtkType::Magic}});
DW_ENUM(BulletStatusC::Element, {{"Normal", BulletStatusC::Element::Normal},
                                 {"Fire", BulletStatusC::Element::Fire},
                                 {"Ice", BulletStatusC::Element::Ice},
                                 {"Earth", BulletStatusC::Element::Earth},
                                 {"Lightning", BulletStatusC::Element::Lightning}});

DW_COMPONENT(BulletStatusC) {
    // Values given here for playerAttack, totalDamage, shooterTag and shooter last only until
    // Setting, which replaces all four.
    c.field("damage", &BulletStatusC::damage)
        .field("damageMax", &BulletStatusC::damageMax)
        .field("playerAttack", &BulletStatusC::playerAttack)
        .field("totalDamage", &BulletStatusC::totalDamage)
        .field("variance", &BulletStatusC::variance)
        .field("shooterTag", &BulletStatusC::shooterTag)
        .field("shooter", &BulletStatusC::shooter)
        .field("hitEffect", &BulletStatusC::hitEffect)
        .field("flinch", &BulletStatusC::flinch)
        .field("penetrate", &BulletStatusC::penetrate)
        .field("AttackType", &BulletStatusC::AttackType)
        .field("element", &BulletStatusC::element)
        .field("popup", &BulletStatusC::popup);
}
