// A monster's skill: at its interval, and only with the target in reach, it asks the caster.

#include "game/arpg/MonsterSkillC.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/arpg/SkillCaster.h"

namespace {

// Runs a monster's skill in a live runtime and checks what it asks of its caster. The fixture puts
// a recording caster and the skill on one object; as the runtime steps, each ActivateSkill call is
// stored with the game time and its arguments. The caster also names the target, so a test changes
// what the skill sees by moving the player or dropping the reference.
struct FakeCaster : dw::Component, SkillCaster {
    dw::Ref<dw::Transform> target;
    struct Request {
        float time;
        float castTime, delay, dist;
        std::string anim;
    };
    std::vector<Request> requests;
    void ActivateSkill(dw::TemplateRef, float castTime, float delay, std::string anim,
                       float dist) override {
        requests.push_back({time().time(), castTime, delay, dist, std::move(anim)});
    }
    [[nodiscard]] dw::Transform* skillTarget() const override { return target.get(); }
};

class MonsterSkill : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;
    MonsterSkill() {
        skill.skillPrefab = dw::makeRecipe("Spit", [](dw::SceneObject&) {});
        skill.skillAnimation = std::make_shared<dw::AnimationClip>("mermaid_cast", 0.5f);
        skill.castTime = 0.4f;
        skill.delay = 0.6f;
        skill.distance = 12.0f;
        skill.interval = 2.0f;
        caster.target = &player.transform();
    }
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 6.1 s is 195.2 frames, so 195 steps run,
        // about 6.09 s, just past the third interval.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) rt.step(kDt);
    }

    // Stays the first member: the references below are made from it in declaration order.
    dw::Runtime rt;
    dw::SceneObject& mermaid = rt.createObject("Mermaid");
    FakeCaster& caster = mermaid.addComponent<FakeCaster>();
    MonsterSkillC& skill = mermaid.addComponent<MonsterSkillC>();
    dw::SceneObject& player = rt.createObject("Player");
};

TEST_F(MonsterSkill, AsksAtEveryIntervalWithItsCastTimeDelayClipAndReach) {
    player.transform().setPosition({0.0f, 0.0f, 8.0f});
    advance(6.1f);
    ASSERT_EQ(caster.requests.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(caster.requests[i].time, 2.0f * static_cast<float>(i + 1), kDt);
    const auto& r = caster.requests[0];
    EXPECT_FLOAT_EQ(r.castTime, 0.4f);
    EXPECT_FLOAT_EQ(r.delay, 0.6f);
    EXPECT_FLOAT_EQ(r.dist, 12.0f);
    EXPECT_EQ(r.anim, "mermaid_cast");
}

TEST_F(MonsterSkill, AsksNothingWhileTheTargetIsOutOfReachOrMissing) {
    // Half a unit beyond the reach of 12, for long enough that two intervals of 2 s go by.
    player.transform().setPosition({0.0f, 0.0f, 12.5f});
    advance(4.1f);
    EXPECT_TRUE(caster.requests.empty());
    caster.target.reset();
    advance(4.1f);
    EXPECT_TRUE(caster.requests.empty());
    skill.setEnabled(false);
    caster.target = &player.transform();
    player.transform().setPosition({0.0f, 0.0f, 1.0f});
    advance(4.1f);
    EXPECT_TRUE(caster.requests.empty()) << "a disabled skill waits";
}

}  // namespace
