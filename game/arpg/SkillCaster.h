#pragma once
// SkillCaster: a character that casts skills for its monster-skill component — the enemy AI. The
// skill component asks it to cast when the caster's target is within the skill's reach; the
// caster decides whether it may (it refuses while it is busy, held or silenced).

#include <string>

#include "engine/core/Template.h"

namespace dw {
class Transform;
}

class SkillCaster {
public:
    /// Winds up for `castTime`, launches an instance of `skill` at the attack point, and recovers
    /// for `delay`, playing the clip or animator state `anim`; refused when the target is `dist`
    /// or farther away.
    virtual void ActivateSkill(dw::TemplateRef skill, float castTime, float delay, std::string anim,
                               float dist) = 0;
    /// What the caster is after, or nullptr.
    [[nodiscard]] virtual dw::Transform* skillTarget() const = 0;

protected:
    SkillCaster() = default;
    ~SkillCaster() = default;
    SkillCaster(const SkillCaster&) = default;
    SkillCaster& operator=(const SkillCaster&) = default;
};
