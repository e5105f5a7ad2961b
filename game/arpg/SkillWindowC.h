#pragma once
// SkillWindowC: the skills a character knows and the level table it learns them from. Each
// level-up of the character's status asks it to learn by the new level (the "LearnSkillByLevel"
// message): every skill of the table whose required level is reached and that is not yet known
// is added, in the order of the table.

#include <vector>

#include "engine/core/Component.h"

class SkillWindowC : public dw::Component {
public:
    /// One row of the level table: the skill learned on reaching the level.
    struct LearnSkillLV {
        int level = 1;
        int skillId = 0;
    };

    /// The level table.
    std::vector<LearnSkillLV> learnSkill;
    /// The skills known, by id, in the order learned.
    std::vector<int> skill;

    /// Learns every skill of the table whose level is at or below `lv`.
    void LearnSkillByLevel(int lv);
    /// Adds a skill unless it is already known; returns whether it was added.
    bool AddSkill(int skillId);
    [[nodiscard]] bool HaveSkill(int skillId) const;
};
