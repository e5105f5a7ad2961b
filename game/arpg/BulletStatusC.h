#pragma once
// BulletStatusC: the damage a blow carries. Whoever launches the blow hands it the shooter's
// attack values and side through Setting; on contact the blow hits the characters its side may
// hit, through their status's damage operations, shows the damage dealt as a pop-up, hands the
// hit to the blow's HitFeedbackC if it has one (flash, stop, shake), and is removed unless it
// penetrates.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace dw {
class SceneObject;
}

class BulletStatusC : public dw::Component {
public:
    enum class AtkType { Physic = 0, Magic = 1 };
    enum class Element { Normal = 0, Fire = 1, Ice = 2, Earth = 3, Lightning = 4 };

    /// Range of the blow's own damage: from damage up to, not including, damageMax.
    int damage = 10;
    int damageMax = 20;
    /// The shooter's attack value, set by Setting.
    int playerAttack = 5;
    /// The damage this blow deals, drawn by Setting.
    int totalDamage = 0;
    /// Spread in percent; clamped to 1..100 when the blow starts (after Setting has drawn).
    int variance = 15;
    /// Side of the shooter: "Player", "Ally" or "Enemy".
    std::string shooterTag = "Player";
    dw::Ref<dw::SceneObject> shooter;
    /// Effect made where the blow hits.
    dw::TemplateRef hitEffect;
    /// A hit also pushes the target (the "Flinch" message, with the direction of the blow).
    bool flinch = false;
    /// The blow survives its hits.
    bool penetrate = false;
    AtkType AttackType = AtkType::Physic;
    Element element = Element::Normal;
    /// The pop-up made over a hit target with the damage dealt (a template with DamagePopupC).
    dw::TemplateRef popup;

    /// Takes the shooter's physical attack, magic attack, side and object, and draws the damage.
    void Setting(int str, int mag, std::string tag, dw::SceneObject* owner);

    void start() override;
    void onTriggerEnter(dw::Collider& other) override;

    /// Hits `target` when this blow's side may hit its tag: the damage, the pop-up, the shooter's
    /// enemy health display, the hit effect, the push and the blow's removal. Returns whether it
    /// hit; other contacts are ignored.
    bool hit(dw::SceneObject& target);

    /// The (shooter side, target tag) pairs that hit.
    [[nodiscard]] static bool canHit(std::string_view shooterSide, std::string_view targetTag);
};
