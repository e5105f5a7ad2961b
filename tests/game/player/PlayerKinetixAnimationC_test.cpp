// The state-machine animation driver: it marks the creature as animated by its animator, plays
// attack and roll states by name (clearing the jump parameter) and any state asked for by
// "PlayAnim"; the combos and rolls go through it.

#include "game/arpg/PlayerKinetixAnimationC.h"

#include <gtest/gtest.h>

#include "PlayerScene.h"
#include "engine/animation/Animator.h"

namespace playertest {
namespace {

class KinetixDriver : public PlayerScene {
protected:
    KinetixDriver() { withClipDriver = false; }

    /// The creature with the driver and an animator on its model: Idle, the three bites (1.0 s
    /// each) and a roll, and the jump parameter.
    void kinetixCreature(const std::function<void()>& configure = {}) {
        floor();
        creature({0.0f, 0.05f, 0.0f}, [&] {
            driver = &player->addComponent<PlayerKinetixAnimationC>();
            animator = &model->addComponent<dw::Animator>();
            animator->addState("Idle", clip("idle", 1.0f, dw::WrapMode::Loop));
            for (const char* name : {"bite1", "bite2", "bite3"})
                animator->addState(name, clip(name, 1.0f));
            animator->addState("roll", clip("roll", 0.5f));
            animator->addParameter("jump");
            locomotion->dodgeRollSetting.canDodgeRoll = true;
            locomotion->dodgeRollSetting.dodgeForward = roll;
            if (configure) configure();
        });
        settle();
    }

    PlayerKinetixAnimationC* driver = nullptr;
    dw::Animator* animator = nullptr;
};

TEST_F(KinetixDriver, MarksTheCreatureAsDrivenByItsAnimator) {
    kinetixCreature();
    EXPECT_TRUE(attack->useKinetix);
    EXPECT_TRUE(status->useKinetix);
    EXPECT_TRUE(locomotion->useKinetix);
    EXPECT_EQ(driver->animator(), animator);
    EXPECT_EQ(attack->hurt, nullptr) << "the flinch clip belongs to the clip driver";
}

TEST_F(KinetixDriver, TheAttackAnimationPlaysTheStateAndClearsTheJump) {
    kinetixCreature();
    animator->setBool("jump", true);
    player->sendMessage("AttackAnimation", std::string("bite2"), true);
    EXPECT_EQ(animator->currentStateName(), "bite2");
    EXPECT_FALSE(animator->getBool("jump"));

    animator->setBool("jump", true);
    player->sendMessage("PlayAnim", std::string("roll"), true);
    EXPECT_EQ(animator->currentStateName(), "roll");
    EXPECT_TRUE(animator->getBool("jump")) << "PlayAnim leaves the parameters alone";
}

TEST_F(KinetixDriver, AnUnknownStateOrNoAnimatorChangesNothing) {
    kinetixCreature();
    driver->AttackAnimation("nowhere");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setEnabled(false);
    rt.destroy(*animator);
    step();
    EXPECT_EQ(driver->animator(), nullptr);
    driver->AttackAnimation("bite1");  // nothing to drive: no crash
}

TEST_F(KinetixDriver, ComboStepsPlayTheirOwnStatesAndPauseForTheStateLessAFraction) {
    kinetixCreature();
    button("Fire2", true);
    std::vector<std::string> shown;
    for (int i = 0; i < 200 && blows() < 4; ++i) {
        step();
        const std::string& now = animator->currentStateName();
        if (now != "Idle" && (shown.empty() || shown.back() != now)) shown.push_back(now);
    }
    button("Fire2", false);
    ASSERT_EQ(blows(), 4);
    EXPECT_EQ(shown, (std::vector<std::string>{"bite1", "bite2", "bite3", "bite1"}));
    // The closing pause after the third blow: the state's length (1 s) less 0.3 s.
    const std::vector<float>& t = BlowProbe::launched();
    EXPECT_GT(t[3] - t[2], 0.7f + 0.1f);
    EXPECT_LT(t[3] - t[2], 0.7f + 0.1f + 0.05f);
}

TEST_F(KinetixDriver, RollsPlayTheirStateThroughTheDriver) {
    kinetixCreature();
    advance(0.5f);
    for (int tap = 0; tap < 2; ++tap) {
        axis("Vertical", 1.0f);
        button("Vertical", true);
        step();
        button("Vertical", false);
        axis("Vertical", 0.0f);
        if (tap == 0) step(9);
    }
    EXPECT_TRUE(locomotion->dodging);
    EXPECT_EQ(animator->currentStateName(), "roll");
}

}  // namespace
}  // namespace playertest
