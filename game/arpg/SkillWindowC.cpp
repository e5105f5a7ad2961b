/*
 * Adds skill ids to a list without duplicates, either one at a time or from a table by level.
 */
#include "game/arpg/SkillWindowC.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"

void SkillWindowC::LearnSkillByLevel(int lv) {
    // The whole table is read at every call, so rows passed over by a jump from level 2 to 5 are
    // learned too, and a repeated call adds nothing.
    for (const LearnSkillLV& row : learnSkill) {
        if (row.level <= lv) AddSkill(row.skillId);
    }
}

bool SkillWindowC::AddSkill(int skillId) {
    if (HaveSkill(skillId)) return false;
    skill.push_back(skillId);
    return true;
}

bool SkillWindowC::HaveSkill(int skillId) const {
    return std::find(skill.begin(), skill.end(), skillId) != skill.end();
}

DW_RECORD(SkillWindowC::LearnSkillLV) {
    r.field("level", &SkillWindowC::LearnSkillLV::level)
        .field("skillId", &SkillWindowC::LearnSkillLV::skillId);
}

DW_COMPONENT(SkillWindowC) {
    c.field("learnSkill", &SkillWindowC::learnSkill)
        .field("skill", &SkillWindowC::skill)
        .message("LearnSkillByLevel", &SkillWindowC::LearnSkillByLevel);
}
