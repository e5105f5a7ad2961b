#pragma once
// StatusC: the status of every fighting character (the player's creature, enemies, companions,
// bystanders): its statistics, equipment and buff bonuses, element table, abnormal states and
// timed buffs. It has no frame update: other components call its operations. Damage turns into
// health loss here, and a character whose health runs out dies here, which feeds the mission
// tallies and replaces it by its death body.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/arpg/KinetixDriven.h"
#include "game/common/SharedFlags.h"
#include "game/foundation/FighterStatus.h"

namespace dw {
class SceneObject;
}

class StatusC : public dw::Component,
                public FighterStatus,
                public KinetixDriven,
                public StatusFlags {
public:
    /// Damage multiplier of one element: the percentage of a hit of that element that goes
    /// through after defence (100 neutral, 200 doubles, 50 halves).
    struct elem {
        std::string elementName;  // a label only
        int effective = 100;
    };
    /// Resistance to each abnormal state, in percent.
    struct resist {
        int poisonResist = 0;
        int silenceResist = 0;
        int webResist = 0;
        int stunResist = 0;
    };

    // --- Statistics -------------------------------------------------------------------------
    std::string characterName;
    int characterId = 0;
    int level = 1;
    int atk = 0;
    int def = 0;
    int matk = 0;
    int mdef = 0;
    int exp = 0;
    int maxExp = 100;
    int maxHealth = 100;
    int health = 100;
    int maxMana = 100;
    float mana = 100.0f;
    int statusPoint = 0;
    /// Set once by the death; afterwards the damage operations change nothing.
    bool dead = false;
    // The finisher flag `Power` is StatusFlags::Power.
    dw::Ref<dw::SceneObject> mainModel;

    // --- Totals and bonuses -----------------------------------------------------------------
    int addAtk = 0;  // base + buff + weapon, set by CalculateStatus; outgoing blows use it
    int addDef = 0;  // worn equipment
    int addMatk = 0;
    int addMdef = 0;
    /// Percentages CalculateStatus adds to the health and mana limits (over their base, once).
    int addHPpercent = 0;
    int addMPpercent = 0;
    /// Entry 0 is made where the character dies.
    std::vector<dw::TemplateRef> deathBody;
    std::string spawnPointName;
    int buffAtk = 0;
    int buffDef = 0;
    int buffMatk = 0;
    int buffMdef = 0;
    int weaponAtk = 0;
    int weaponMatk = 0;
    /// Raised by the player's dodge roll: every hit misses while it is set.
    bool dodge = false;
    bool brave = false;
    bool barrier = false;
    bool mbarrier = false;
    bool faith = false;
    /// Indexed by the element number of a hit.
    std::vector<elem> elementEffective = std::vector<elem>(5);
    /// The model is driven by the state-machine animator instead of the clip animation player.
    bool useKinetix = false;

    // --- Abnormal states --------------------------------------------------------------------
    bool poison = false;
    bool silence = false;
    bool stun = false;
    bool web = false;
    /// The character may not act (stun or web).
    bool freeze = false;
    dw::TemplateRef poisonEffect;
    dw::TemplateRef silenceEffect;
    dw::TemplateRef stunEffect;
    dw::TemplateRef webbedUpEffect;
    /// Played while stunned or webbed (optional).
    std::shared_ptr<dw::AnimationClip> stunAnimation;
    std::shared_ptr<dw::AnimationClip> webbedUpAnimation;
    resist statusResist;

    // --- Operations -------------------------------------------------------------------------
    std::string OnDamage(int amount, int element) override;
    std::string OnMagicDamage(int amount, int element) override;
    void Heal(int hp, int mp);
    void gainEXP(int gain);
    void LevelUp(int remainingEXP);
    void CalculateStatus();
    void Death();

    /// 0 poison (floor(dur) ticks), 1 silence, 2 stun, 3 web (dur seconds); others do nothing.
    void ApplyAbnormalStat(int statId, float dur);
    /// 1 Barrier, 2 MagicBarrier, 3 Brave, 4 Faith for dur seconds; others do nothing.
    void ApplyBuff(int statId, float dur, int amount);

    // The state and buff routines (started by the two operations above).
    dw::Routine OnPoison(int ticks);
    dw::Routine OnSilence(float dur);
    dw::Routine OnStun(float dur);
    dw::Routine OnWebbedUp(float dur);
    dw::Routine OnBarrier(int amount, float dur);
    dw::Routine OnMagicBarrier(int amount, float dur);
    dw::Routine OnBrave(int amount, float dur);
    dw::Routine OnFaith(int amount, float dur);

    // DamageReceiver.
    [[nodiscard]] int currentHealth() const override { return health; }
    [[nodiscard]] int maximumHealth() const override { return maxHealth; }
    [[nodiscard]] const std::string& displayName() const override { return characterName; }
    // KinetixDriven.
    void markKinetixDriven() override { useKinetix = true; }

    // FighterStatus.
    [[nodiscard]] int attackPower() const override { return atk; }
    [[nodiscard]] int magicPower() const override { return matk; }
    [[nodiscard]] bool isFrozen() const override { return freeze; }
    [[nodiscard]] bool isSilenced() const override { return silence; }
    void restoreFullHealth() override { health = maxHealth; }
    void setModel(const dw::Ref<dw::SceneObject>& model, bool kinetix) override {
        mainModel = model;
        useKinetix = kinetix;
    }

private:
    /// Damage of a hit whose defence has been taken off: through the element multiplier, at
    /// least 1.
    int damageThroughElement(long long raw, int element) const;
    void applyDamage(int damage, bool finisherApplies);
    /// The shared resistance roll of the abnormal states.
    bool passesResistance(int resistance);
    /// A copy of an effect template at the character, made its child.
    dw::SceneObject* showEffect(const dw::TemplateRef& effect, bool turnWithCharacter);
    void removeEffect(const dw::Ref<dw::SceneObject>& effect);
    void spawnDeathBody();
    /// The clip of a stun or web on the character's model, and its end.
    void playStateClip(const std::shared_ptr<dw::AnimationClip>& clip);
    void stopStateClip(const std::shared_ptr<dw::AnimationClip>& clip);
    dw::Routine runTimedState(bool& flag, bool freezes, int resistance, dw::TemplateRef effect,
                              bool turnWithCharacter, std::shared_ptr<dw::AnimationClip> clip,
                              float dur);
    dw::Routine runBuff(bool& flag, int& bonus, int amount, float dur);
    /// `limit` with its rise of `percent` over its base; `rise` holds the part of the limit the
    /// last rise added and is set to the new one.
    static int withPercentRise(int limit, int& rise, int percent);

    // The parts of maxHealth and maxMana that the percentages added at the last CalculateStatus.
    int healthRise_ = 0;
    int manaRise_ = 0;
};
