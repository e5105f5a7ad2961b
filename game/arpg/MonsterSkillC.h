#pragma once
// MonsterSkillC: one skill of a monster. Every `interval` seconds of game time, if the monster's
// target is within `distance`, it asks the monster's brain (a SkillCaster beside it) to cast:
// wind up for `castTime` with the clip `skillAnimation`, launch `skillPrefab`, recover for
// `delay`. A monster with several skills carries one of these per skill.

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

class SkillCaster;

class MonsterSkillC : public dw::Component {
public:
    /// The blow the skill launches (carries a BulletStatusC).
    dw::TemplateRef skillPrefab;
    float castTime = 0.5f;
    float delay = 0.5f;
    /// The clip (or the animator state of that name) played while casting.
    std::shared_ptr<dw::AnimationClip> skillAnimation;
    /// The target must be closer than this.
    float distance = 10.0f;
    /// Seconds between two tries.
    float interval = 5.0f;

    void start() override;
    void update() override;

private:
    SkillCaster* caster_ = nullptr;
    float sinceLastTry_ = 0.0f;
};
