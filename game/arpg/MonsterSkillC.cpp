/*
 * Works as a repeating timer that checks the range itself and leaves the rest of the decision, and
 * the cast, to the caster beside it.
 */
#include "game/arpg/MonsterSkillC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/arpg/SkillCaster.h"

void MonsterSkillC::start() {
    caster_ = getComponent<SkillCaster>();
}

void MonsterSkillC::update() {
    sinceLastTry_ += time().deltaTime();
    if (sinceLastTry_ < interval) return;
    // Reset before the checks, so a failed try also costs a whole interval: with 5 s, a target
    // that comes into reach at 6 s is tried at about 10 s.
    sinceLastTry_ = 0.0f;
    if (!caster_ || !skillPrefab) return;
    const dw::Transform* target = caster_->skillTarget();
    if (!target || glm::length(target->position() - transform().position()) >= distance) return;
    caster_->ActivateSkill(skillPrefab, castTime, delay,
                           skillAnimation ? skillAnimation->name() : std::string(), distance);
}

DW_COMPONENT(MonsterSkillC) {
    c.field("skillPrefab", &MonsterSkillC::skillPrefab)
        .field("castTime", &MonsterSkillC::castTime)
        .field("delay", &MonsterSkillC::delay)
        .field("skillAnimation", &MonsterSkillC::skillAnimation)
        .field("distance", &MonsterSkillC::distance)
        .field("interval", &MonsterSkillC::interval);
}
