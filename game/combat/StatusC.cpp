#include "game/combat/StatusC.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/MissionTallies.h"
#include "game/common/Tags.h"

namespace {

constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr long long kIntMin = std::numeric_limits<int>::min();

// Statistics are 32-bit; sums and products are formed in 64 bits and brought back here, so a
// scene with extreme values saturates instead of wrapping around.
int saturate(long long v) {
    return static_cast<int>(std::clamp(v, kIntMin, kIntMax));
}

constexpr float kPoisonTickSeconds = 0.7f;

// The tick count of a poison of `dur` seconds: its whole part, with a duration that is no
// number or beyond int held to the nearest sensible count.
int poisonTicks(float dur) {
    if (!(dur >= 1.0f)) return 0;
    if (dur >= static_cast<float>(kIntMax)) return static_cast<int>(kIntMax);
    return static_cast<int>(std::floor(dur));
}
constexpr int kPoisonPercentPerTick = 2;

}  // namespace

// --- Damage ------------------------------------------------------------------------------------

int StatusC::damageThroughElement(long long raw, int element) const {
    int effective = 100;
    if (element >= 0 && element < static_cast<int>(elementEffective.size())) {
        effective = elementEffective[static_cast<std::size_t>(element)].effective;
    } else {
        // A scene error; the hit still lands, at the neutral multiplier.
        dw::Log::error(
            "StatusC on {}: no entry {} in elementEffective ({} entries); hit taken as neutral",
            object().name(), element, elementEffective.size());
    }
    const long long product = std::clamp(raw, kIntMin, kIntMax) * effective;
    if (product < 100) return 1;
    return saturate(product / 100);
}

void StatusC::applyDamage(int damage, bool finisherApplies) {
    if (!finisherApplies || !Power) {
        health = saturate(static_cast<long long>(health) - damage);
    } else if (!object().compareTag(tags::kPlayer)) {
        health = 0;  // the finisher kills every non-player outright; the player loses nothing
    }
    if (health <= 0) {
        health = 0;
        setEnabled(false);
        dead = true;
        Death();
    }
}

std::string StatusC::OnDamage(int amount, int element) {
    if (dead) return std::to_string(amount);
    if (dodge) return "Evaded";
    const long long raw = static_cast<long long>(amount) - def - addDef - buffDef;
    const int damage = damageThroughElement(raw, element);
    applyDamage(damage, true);
    return std::to_string(damage);
}

std::string StatusC::OnMagicDamage(int amount, int element) {
    if (dead) return std::to_string(amount);
    if (dodge) return "Evaded";
    const long long raw = static_cast<long long>(amount) - mdef - addMdef - buffMdef;
    const int damage = damageThroughElement(raw, element);
    applyDamage(damage, false);
    return std::to_string(damage);
}

// --- Healing, experience, derived values ---------------------------------------------------------

void StatusC::Heal(int hp, int mp) {
    health =
        saturate(std::min(static_cast<long long>(health) + hp, static_cast<long long>(maxHealth)));
    mana = std::min(mana + static_cast<float>(mp), static_cast<float>(maxMana));
}

void StatusC::gainEXP(int gain) {
    exp = saturate(static_cast<long long>(exp) + gain);
    if (maxExp < 1) {
        // Every amount would reach the limit and the level-ups would never end.
        dw::Log::error("StatusC on {}: maxExp is {}; no level-up", object().name(), maxExp);
        return;
    }
    if (exp >= maxExp) LevelUp(exp - maxExp);
}

void StatusC::LevelUp(int remainingEXP) {
    // A large gain runs through many levels: they are taken in a loop rather than by recursion,
    // with the same result, so no amount of experience can run out of stack.
    int levelsGained = 0;
    int remaining = remainingEXP;
    for (;;) {
        level = saturate(static_cast<long long>(level) + 1);
        statusPoint = saturate(static_cast<long long>(statusPoint) + 5);
        mana = static_cast<float>(static_cast<long long>(maxMana) + 10);
        exp = remaining;
        maxExp = saturate(static_cast<long long>(maxExp) * 125 / 100);
        maxHealth = saturate(static_cast<long long>(maxHealth) + 20);
        health = maxHealth;
        maxMana = saturate(static_cast<long long>(maxMana) + 10);
        ++levelsGained;
        // The remainder may already reach the next limit.
        if (maxExp < 1 || exp < maxExp) break;
        remaining = exp - maxExp;
    }
    // Each level-up asks the skill window once, with the level reached in the end.
    for (int i = 0; i < levelsGained; ++i) object().sendMessage("LearnSkillByLevel", level);
}

int StatusC::withPercentRise(int limit, int& rise, int percent) {
    const long long base = static_cast<long long>(limit) - rise;
    rise = saturate(base * percent / 100);
    return saturate(base + rise);
}

void StatusC::CalculateStatus() {
    addAtk = saturate(static_cast<long long>(atk) + buffAtk + weaponAtk);
    addMatk = saturate(static_cast<long long>(matk) + buffMatk + weaponMatk);
    // The percentages rise the limits over their base (the limit less the rise of the last
    // call), so calling again, as every buff does at its start and end, changes nothing; level-ups
    // and the inventory that change the limit change the base.
    maxHealth = withPercentRise(maxHealth, healthRise_, addHPpercent);
    maxMana = withPercentRise(maxMana, manaRise_, addMPpercent);
    if (health >= maxHealth) health = maxHealth;
    if (mana >= static_cast<float>(maxMana)) mana = static_cast<float>(maxMana);
}

// --- Death ---------------------------------------------------------------------------------------

void StatusC::spawnDeathBody() {
    if (deathBody.empty() || !deathBody.front()) return;
    runtime().instantiate(deathBody.front(), transform().position(), transform().rotation());
}

void StatusC::Death() {
    Power = false;
    dw::SceneObject& self = object();
    if (self.compareTag(tags::kPlayer)) {
        MissionTallies::playerdead = true;
        self.setActive(false);
        spawnDeathBody();
        return;
    }
    bool removed = false;
    if (self.compareTag(tags::kEnemy)) {
        switch (self.layer()) {
            case 8:
                ++MissionTallies::mermaid;
                removed = true;
                break;
            case 9:
                ++MissionTallies::shark;
                removed = true;
                break;
            case 10:
                ++MissionTallies::dolphin;
                removed = true;
                break;
            default:
                break;
        }
    } else if (self.compareTag(tags::kInnocent)) {
        removed = true;
    }
    // Any other character stays in the scene, dead, with its status disabled.
    if (!removed) return;
    runtime().destroy(self);
    MissionTallies::Isdead = true;
    spawnDeathBody();
}

// --- Abnormal states -----------------------------------------------------------------------------

bool StatusC::passesResistance(int resistance) {
    const long long chance = 100LL - resistance;
    if (chance <= 0) return false;
    return random().range(0, 100) <= chance;
}

dw::SceneObject* StatusC::showEffect(const dw::TemplateRef& effect, bool turnWithCharacter) {
    if (!effect) return nullptr;
    dw::Runtime& rt = runtime();
    dw::BuildScope scope(rt);
    dw::SceneObject* fx = effect->build(rt, &transform());
    if (!fx) {
        scope.cancel();
        dw::Log::error("StatusC on {}: effect \"{}\" could not be made", object().name(),
                       effect->name());
        return nullptr;
    }
    // The copy sits at the character; it keeps the template's own rotation unless it is to turn
    // with the character.
    const dw::Quat rotation =
        turnWithCharacter ? transform().rotation() : fx->transform().localRotation();
    fx->transform().setPositionAndRotation(transform().position(), rotation);
    return fx;
}

void StatusC::removeEffect(const dw::Ref<dw::SceneObject>& effect) {
    if (dw::SceneObject* fx = effect.get()) runtime().destroy(*fx);
}

void StatusC::ApplyAbnormalStat(int statId, float dur) {
    switch (statId) {
        case 0:
            startRoutine(OnPoison(poisonTicks(dur)), "OnPoison");
            break;
        case 1:
            startRoutine(OnSilence(dur), "OnSilence");
            break;
        case 2:
            startRoutine(OnStun(dur), "OnStun");
            break;
        case 3:
            startRoutine(OnWebbedUp(dur), "OnWebbedUp");
            break;
        default:
            break;
    }
}

dw::Routine StatusC::OnPoison(int ticks) {
    if (poison) co_return;  // a running poison is neither refreshed nor lengthened
    if (!passesResistance(statusResist.poisonResist)) co_return;
    poison = true;
    const int tickDamage =
        saturate(static_cast<long long>(maxHealth) * kPoisonPercentPerTick / 100);
    while (poison && ticks > 0) {
        dw::Ref<dw::SceneObject> fx = showEffect(poisonEffect, false);
        co_await dw::waitSeconds(kPoisonTickSeconds);
        // Poison never kills: it stops at 1 health, and it never lifts a lower value up to 1.
        if (health > 1) health = std::max(saturate(static_cast<long long>(health) - tickDamage), 1);
        removeEffect(fx);
        --ticks;
    }
    // Also ends a poison that had no tick to deal, which would otherwise stay on for good.
    poison = false;
}

void StatusC::playStateClip(const std::shared_ptr<dw::AnimationClip>& clip) {
    if (!clip) return;
    if (useKinetix) {
        // The state-machine animation driver answers PlayAnim; it sits on the creature or its
        // model.
        if (!object().sendMessage("PlayAnim", clip->name()) && mainModel &&
            mainModel.get() != &object()) {
            mainModel->sendMessage("PlayAnim", clip->name());
        }
        return;
    }
    dw::SceneObject* model = mainModel ? mainModel.get() : &object();
    auto* anim = model->getComponent<dw::Animation>();
    if (!anim) return;
    if (!anim->hasClip(clip->name())) anim->addClip(clip);
    // Layer 25 plays the state clip over every locomotion and attack clip.
    anim->state(clip->name()).layer = 25;
    anim->play(clip->name());
}

void StatusC::stopStateClip(const std::shared_ptr<dw::AnimationClip>& clip) {
    if (!clip || useKinetix) return;
    dw::SceneObject* model = mainModel ? mainModel.get() : &object();
    if (auto* anim = model->getComponent<dw::Animation>()) anim->stop(clip->name());
}

dw::Routine StatusC::runTimedState(bool& flag, bool freezes, int resistance, dw::TemplateRef effect,
                                   bool turnWithCharacter, std::shared_ptr<dw::AnimationClip> clip,
                                   float dur) {
    if (flag) co_return;
    if (!passesResistance(resistance)) co_return;
    flag = true;
    if (freezes) freeze = true;
    dw::Ref<dw::SceneObject> fx = showEffect(effect, turnWithCharacter);
    playStateClip(clip);
    co_await dw::waitSeconds(dur);
    removeEffect(fx);
    stopStateClip(clip);
    flag = false;
    // Stun and web share the freeze: the first of them to end clears it.
    if (freezes) freeze = false;
}

dw::Routine StatusC::OnSilence(float dur) {
    co_await runTimedState(silence, false, statusResist.silenceResist, silenceEffect, true, nullptr,
                           dur);
}

dw::Routine StatusC::OnStun(float dur) {
    co_await runTimedState(stun, true, statusResist.stunResist, stunEffect, false, stunAnimation,
                           dur);
}

dw::Routine StatusC::OnWebbedUp(float dur) {
    co_await runTimedState(web, true, statusResist.webResist, webbedUpEffect, true,
                           webbedUpAnimation, dur);
}

// --- Buffs ---------------------------------------------------------------------------------------

void StatusC::ApplyBuff(int statId, float dur, int amount) {
    switch (statId) {
        case 1:
            startRoutine(OnBarrier(amount, dur), "OnBarrier");
            break;
        case 2:
            startRoutine(OnMagicBarrier(amount, dur), "OnMagicBarrier");
            break;
        case 3:
            startRoutine(OnBrave(amount, dur), "OnBrave");
            break;
        case 4:
            startRoutine(OnFaith(amount, dur), "OnFaith");
            break;
        default:
            break;
    }
}

dw::Routine StatusC::runBuff(bool& flag, int& bonus, int amount, float dur) {
    if (flag) co_return;  // a running buff is neither stacked nor refreshed nor lengthened
    bonus = 0;
    flag = true;
    bonus = amount;
    CalculateStatus();
    co_await dw::waitSeconds(dur);
    flag = false;
    bonus = 0;
    CalculateStatus();
}

dw::Routine StatusC::OnBarrier(int amount, float dur) {
    co_await runBuff(barrier, buffDef, amount, dur);
}
dw::Routine StatusC::OnMagicBarrier(int amount, float dur) {
    co_await runBuff(mbarrier, buffMdef, amount, dur);
}
dw::Routine StatusC::OnBrave(int amount, float dur) {
    co_await runBuff(brave, buffAtk, amount, dur);
}
dw::Routine StatusC::OnFaith(int amount, float dur) {
    co_await runBuff(faith, buffMatk, amount, dur);
}

// --- Registration --------------------------------------------------------------------------------

DW_RECORD(StatusC::elem) {
    r.field("elementName", &StatusC::elem::elementName)
        .field("effective", &StatusC::elem::effective);
}

DW_RECORD(StatusC::resist) {
    r.field("poisonResist", &StatusC::resist::poisonResist)
        .field("silenceResist", &StatusC::resist::silenceResist)
        .field("webResist", &StatusC::resist::webResist)
        .field("stunResist", &StatusC::resist::stunResist);
}

DW_COMPONENT(StatusC) {
    c.field("characterName", &StatusC::characterName)
        .field("characterId", &StatusC::characterId)
        .field("level", &StatusC::level)
        .field("atk", &StatusC::atk)
        .field("def", &StatusC::def)
        .field("matk", &StatusC::matk)
        .field("mdef", &StatusC::mdef)
        .field("exp", &StatusC::exp)
        .field("maxExp", &StatusC::maxExp)
        .field("maxHealth", &StatusC::maxHealth)
        .field("health", &StatusC::health)
        .field("maxMana", &StatusC::maxMana)
        .field("mana", &StatusC::mana)
        .field("statusPoint", &StatusC::statusPoint)
        .field("dead", &StatusC::dead)
        .field("mainModel", &StatusC::mainModel)
        .field("addAtk", &StatusC::addAtk)
        .field("addDef", &StatusC::addDef)
        .field("addMatk", &StatusC::addMatk)
        .field("addMdef", &StatusC::addMdef)
        .field("addHPpercent", &StatusC::addHPpercent)
        .field("addMPpercent", &StatusC::addMPpercent)
        .field("deathBody", &StatusC::deathBody)
        .field("spawnPointName", &StatusC::spawnPointName)
        .field("buffAtk", &StatusC::buffAtk)
        .field("buffDef", &StatusC::buffDef)
        .field("buffMatk", &StatusC::buffMatk)
        .field("buffMdef", &StatusC::buffMdef)
        .field("weaponAtk", &StatusC::weaponAtk)
        .field("weaponMatk", &StatusC::weaponMatk)
        .field("dodge", &StatusC::dodge)
        .field("brave", &StatusC::brave)
        .field("barrier", &StatusC::barrier)
        .field("mbarrier", &StatusC::mbarrier)
        .field("faith", &StatusC::faith)
        .field("elementEffective", &StatusC::elementEffective)
        .field("useKinetix", &StatusC::useKinetix)
        .field("poison", &StatusC::poison)
        .field("silence", &StatusC::silence)
        .field("stun", &StatusC::stun)
        .field("web", &StatusC::web)
        .field("freeze", &StatusC::freeze)
        .field("poisonEffect", &StatusC::poisonEffect)
        .field("silenceEffect", &StatusC::silenceEffect)
        .field("stunEffect", &StatusC::stunEffect)
        .field("webbedUpEffect", &StatusC::webbedUpEffect)
        .field("stunAnimation", &StatusC::stunAnimation)
        .field("webbedUpAnimation", &StatusC::webbedUpAnimation)
        .field("statusResist", &StatusC::statusResist)
        .message("Death", &StatusC::Death)
        .message("gainEXP", &StatusC::gainEXP)
        .message("LevelUp", &StatusC::LevelUp)
        .message("CalculateStatus", &StatusC::CalculateStatus);
}
