// The state-machine animation driver: it tells the creature's components that its model is
// played by the animator, plays attack and roll states by name (clearing the jump parameter) and
// any state asked for by "PlayAnim". How the combos and rolls use it is tested with them.

#include "game/arpg/PlayerKinetixAnimationC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "game/arpg/KinetixDriven.h"

namespace {

// A component that wants to know who plays the model.
struct DrivenSpy : dw::Component, KinetixDriven {
    int marked = 0;
    void markKinetixDriven() override { ++marked; }
};

std::shared_ptr<dw::AnimationClip> state(const std::string& name) {
    auto c = std::make_shared<dw::AnimationClip>(name, 1.0f, dw::WrapMode::Once);
    c->track("").addPositionKey(0.0f, dw::Vec3(0.0f));
    return c;
}

class KinetixDriver : public testing::Test {
protected:
    /// The creature with two spies, the driver, and a model with the animator: Idle, a bite and a
    /// roll, and the jump parameter.
    KinetixDriver() {
        {
            dw::BuildScope scope(rt);
            creature = &rt.createObject("Player");
            first = &creature->addComponent<DrivenSpy>();
            driver = &creature->addComponent<PlayerKinetixAnimationC>();
            second = &creature->addComponent<DrivenSpy>();
            dw::SceneObject& model = rt.createObject("Model", &creature->transform());
            animator = &model.addComponent<dw::Animator>();
            for (const char* name : {"Idle", "bite2", "roll"})
                animator->addState(name, state(name));
            animator->addParameter("jump");
        }
        rt.step(kDt);
    }
    static constexpr float kDt = 1.0f / 32.0f;

    dw::Runtime rt;
    dw::SceneObject* creature = nullptr;
    DrivenSpy* first = nullptr;
    DrivenSpy* second = nullptr;
    PlayerKinetixAnimationC* driver = nullptr;
    dw::Animator* animator = nullptr;
};

TEST_F(KinetixDriver, TellsEveryDrivenComponentOnceWhicheverWakesFirst) {
    EXPECT_EQ(first->marked, 1);
    EXPECT_EQ(second->marked, 1);
    EXPECT_EQ(driver->animator(), animator) << "found below the creature when no model is set";
}

TEST_F(KinetixDriver, TheAttackAnimationPlaysTheStateAndClearsTheJump) {
    animator->setBool("jump", true);
    creature->sendMessage("AttackAnimation", std::string("bite2"), true);
    EXPECT_EQ(animator->currentStateName(), "bite2");
    EXPECT_FALSE(animator->getBool("jump"));

    animator->setBool("jump", true);
    creature->sendMessage("PlayAnim", std::string("roll"), true);
    EXPECT_EQ(animator->currentStateName(), "roll");
    EXPECT_TRUE(animator->getBool("jump")) << "PlayAnim leaves the parameters alone";
}

TEST_F(KinetixDriver, AnUnknownStateOrNoAnimatorChangesNothing) {
    driver->AttackAnimation("nowhere");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setEnabled(false);
    rt.destroy(*animator);
    rt.step(kDt);
    EXPECT_EQ(driver->animator(), nullptr);
    driver->AttackAnimation("bite2");  // nothing to drive: no crash
}

}  // namespace
