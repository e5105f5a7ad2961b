// The skill window: what a level-up teaches from the level table.

#include "game/arpg/SkillWindowC.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace {

// Feeds levels to the skill window, by direct call and by message, and compares the list of
// learned skills with a small level table. The list carries over between calls within a test, so
// the order of calls matters.
class SkillWindow : public testing::Test {
protected:
    SkillWindow() {
        skills = &rt.createObject("Whale").addComponent<SkillWindowC>();
        // Pairs of level and skill: level 3 teaches two at once, level 4 none.
        skills->learnSkill = {{2, 10}, {3, 11}, {3, 12}, {5, 13}};
    }

    dw::Runtime rt;
    SkillWindowC* skills = nullptr;
};

TEST_F(SkillWindow, LearnsEverySkillUpToTheLevelOnceInTableOrder) {
    skills->LearnSkillByLevel(1);
    EXPECT_TRUE(skills->skill.empty());
    skills->LearnSkillByLevel(3);
    EXPECT_EQ(skills->skill, (std::vector<int>{10, 11, 12}));
    skills->LearnSkillByLevel(3);
    skills->LearnSkillByLevel(2);
    EXPECT_EQ(skills->skill, (std::vector<int>{10, 11, 12})) << "nothing twice";
    // Level 9 has no row; 13 comes from the row for level 5.
    skills->LearnSkillByLevel(9);
    EXPECT_EQ(skills->skill, (std::vector<int>{10, 11, 12, 13}));
}

TEST_F(SkillWindow, TheLevelUpMessageTeachesTheNewLevelsSkills) {
    // The character status asks by this message at every level-up, with the level reached.
    skills->object().sendMessage("LearnSkillByLevel", 3, true);
    EXPECT_EQ(skills->skill, (std::vector<int>{10, 11, 12}));
    EXPECT_TRUE(skills->HaveSkill(12));
    EXPECT_FALSE(skills->HaveSkill(13));
}

TEST_F(SkillWindow, ASkillAddedByHandIsNotAddedAgain) {
    EXPECT_TRUE(skills->AddSkill(11));
    EXPECT_FALSE(skills->AddSkill(11));
    skills->LearnSkillByLevel(3);
    // 11 keeps the place it took by hand, and the table adds the rest behind it.
    EXPECT_EQ(skills->skill, (std::vector<int>{11, 10, 12}));
}

}  // namespace
