/*
 * Runs an Animator state machine frame by frame and reads back its current state, its timing and
 * the tail's position. Each state's clip puts the tail at a different x, or ramps it with time for
 * Attack, so the position confirms that the reported state is the one being posed. Tests add their
 * own transitions to the shared states and parameters, then change parameters or call play and
 * crossFade and step the runtime. Conditions take effect during a step, whereas play changes the
 * current state at once.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestClips.h"
#include "TestLoadContext.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

using test::holdClip;
using test::rampClip;
using test::TestLoadContext;

constexpr float kStep = 0.05f;

// A creature's model driven by a state machine: Idle, Run, Jump, Attack and Hurt.
class AnimatorTest : public testing::Test {
protected:
    // Order matters here: Idle comes first and so is the default state, and Run must stay second
    // because a test edits it as states[1]. Transitions are left to the individual tests.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        model = &rt.createObject("Model");
        tail = &rt.createObject("Tail", &model->transform());
        animator = &model->addComponent<Animator>();
        animator->addState("Idle", holdClip("idle", "Tail", 0.0f));
        animator->addState("Run", holdClip("run", "Tail", 1.0f));
        animator->addState("Jump", holdClip("jump", "Tail", 2.0f, 0.5f, WrapMode::Once));
        animator->addState("Attack", rampClip("attack", "Tail", 0.8f));
        animator->addState("Hurt", holdClip("hurt", "Tail", 9.0f, 0.4f, WrapMode::Once));
        animator->addParameter("jump");
        animator->addParameter("run");
        animator->addParameter("hurt");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kStep);
    }
    [[nodiscard]] float tailX() const { return tail->transform().localPosition().x; }

    // The runtime creates the objects that the pointers below refer to.
    Runtime rt;
    SceneObject* model = nullptr;
    SceneObject* tail = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParameterSwitchesStates) {
    animator->addTransition({.from = "Idle", .to = "Jump", .conditions = {{"jump", true}}});
    animator->addTransition({.from = "Jump", .to = "Idle", .conditions = {{"jump", false}}});
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");  // the first state is the default

    animator->setBool("jump", true);
    EXPECT_TRUE(animator->getBool("jump"));
    // Without a duration the switch is immediate: one frame both changes the state and poses the
    // tail from Jump.
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(tailX(), 2.0f);
    frames(3);
    EXPECT_EQ(animator->currentStateName(), "Jump");  // held while the parameter stays

    animator->setBool("jump", false);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(tailX(), 0.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionFiresFromEveryStateButItsTarget) {
    // Names no source state, so it applies from Run here although no Run transition was added.
    animator->addTransition({.from = "", .to = "Hurt", .conditions = {{"hurt", true}}});
    animator->addTransition({.from = "Hurt", .to = "Run", .conditions = {{"hurt", false}}});
    animator->play("Run");
    frames(1);
    animator->setBool("hurt", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    frames(3);  // still true: Hurt plays on instead of restarting
    // The frame that enters Hurt also advances it, so four steps give 0.2 / 0.4 = 0.5. A restart
    // on each frame would leave it at 0.125.
    EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 4 * kStep / 0.4f, 1e-4f);
    animator->setBool("hurt", false);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheState) {
    // Exit time is a fraction of the state, so 1.0 means the end of Attack's 0.8 s.
    animator->addTransition(
        {.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f});
    // Neither condition nor exit time: it is taken as the end of the state, with a warning.
    animator->addTransition({.from = "Jump", .to = "Run"});
    animator->play("Attack");
    frames(15);  // 0.75 of 0.8 s
    EXPECT_EQ(animator->currentStateName(), "Attack");
    // The 16th frame reaches 0.8 s; the 17th leaves room for rounding and for the switch itself.
    frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->play("Jump");
    // Jump lasts 0.5 s: 5 frames are half of it, and 6 more make 0.55 s, just past the end.
    frames(5);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    frames(6);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_TRUE(Log::contains("has no condition and no exit time"));
}

TEST_F(AnimatorTest, CurrentStateLengthIsReadableRightAfterPlay) {
    EXPECT_TRUE(animator->play("Attack"));
    EXPECT_EQ(animator->currentStateName(), "Attack");
    // No frame has run yet, so a caller can time its own logic from the length straight after
    // play.
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.8f);
    AnimatorStateInfo info = animator->currentStateInfo();
    EXPECT_EQ(info.name, "Attack");
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);

    // Appended to the list directly, bypassing addState; play must still find it without a
    // rebuild.
    animator->states.push_back({"Lunge", rampClip("lunge", "Tail", 1.0f), 2.0f});
    ASSERT_TRUE(animator->play("Lunge"));
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);  // one pass at double speed
    // Two frames at double speed advance the clip by 0.2 s. The normalized time agrees either way:
    // 0.2 / 1 in clip time or 0.1 / 0.5 in played time.
    frames(2);
    EXPECT_NEAR(tailX(), 0.2f, 1e-4f);
    EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadingTransitionBlendsThenSwitches) {
    animator->addTransition(
        {.from = "Idle", .to = "Run", .conditions = {{"run", true}}, .duration = 0.2f});
    frames(1);
    animator->setBool("run", true);
    // 0.1 s of a 0.2 s fade is half way between Idle's 0 and Run's 1. Until the fade ends the
    // source remains the current state and the target is only the next one.
    frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "Run");
    EXPECT_NEAR(tailX(), 0.5f, 1e-4f);
    frames(2);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_FLOAT_EQ(tailX(), 1.0f);

    // An explicit crossFade needs no transition between the two states. After one of its two
    // frames the tail is half way from 1 to 2.
    ASSERT_TRUE(animator->crossFade("Jump", 0.1f));
    frames(1);
    EXPECT_NEAR(tailX(), 1.5f, 1e-4f);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Jump");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheAnimator) {
    animator->play("Attack");
    frames(4);
    rt.time().setTimeScale(0.0f);
    frames(5);
    EXPECT_NEAR(tailX(), 0.2f, 1e-4f);
    // Only the four frames before the freeze count: 0.2 / 0.8 = 0.25.
    EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownNamesAreReported) {
    EXPECT_FALSE(animator->play("Fly"));
    EXPECT_FALSE(animator->crossFade("Fly", 0.2f));
    // Refused requests leave the machine in its default state.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setBool("fly", true);
    animator->setBool("fly", true);
    // Setting an unknown parameter does not create it, so it still reads false, and the repeated
    // calls add only one log line.
    EXPECT_FALSE(animator->getBool("fly"));
    EXPECT_EQ(Log::count("has no parameter \"fly\""), 1u);
    EXPECT_EQ(Log::count("has no state \"Fly\""), 1u);

    animator->addTransition({.from = "Idle", .to = "Run", .conditions = {{"swim", true}}});
    animator->addTransition({.from = "Idle", .to = "Sink"});
    // Both faulty transitions are reported once the machine runs, and neither of them moves it out
    // of Idle.
    frames(1);
    EXPECT_TRUE(Log::contains("tests unknown parameter \"swim\""));
    EXPECT_TRUE(Log::contains("\"Idle\" -> \"Sink\" names an unknown state"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, RebuildKeepsParametersAndTheStateByName) {
    animator->setBool("run", true);
    animator->play("Run");
    frames(1);
    animator->states[1].speed = 3.0f;  // an edit in place needs a rebuild
    // The rebuild picks up the new speed, finds the current state again by name and keeps
    // parameter values instead of resetting them to their defaults.
    animator->rebuild();
    EXPECT_TRUE(animator->getBool("run"));
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator->currentStateInfo().speed, 3.0f);
}

TEST_F(AnimatorTest, SceneFilesDefineTheMachine) {
    Resources::add<AnimationClip>("animator test idle", holdClip("animator test idle", "", 1.0f));
    Resources::add<AnimationClip>("animator test jump",
                                  holdClip("animator test jump", "", 5.0f, 0.5f));
    const ComponentInfo* info = ComponentRegistry::instance().find("Animator");
    ASSERT_NE(info, nullptr);
    Json fields = Json::parse(R"({
        "states": [{"name": "Idle", "clip": "animator test idle"},
                   {"name": "Jump", "clip": "animator test jump", "speed": 2}],
        "parameters": [{"name": "jump", "defaultValue": false}],
        "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "jump", "value": true}]}],
        "defaultState": "Idle"})");
    TestLoadContext ctx;
    SceneObject& o = rt.createObject("Shark");
    // Created on a live object with no BuildScope, so the fields arrive after creation and must
    // still be in use by the first frame.
    auto* loaded = static_cast<Animator*>(&info->create(o));
    for (const auto& [key, value] : fields.items()) {
        const FieldInfo* f = info->field(key);
        ASSERT_NE(f, nullptr) << key;
        f->read(static_cast<void*>(loaded), value, ctx);
    }
    // Comparing with an empty list makes a failure print the messages themselves.
    EXPECT_EQ(ctx.errors, std::vector<std::string>{});
    frames(1);
    EXPECT_EQ(loaded->currentStateName(), "Idle");
    loaded->setBool("jump", true);
    frames(1);
    EXPECT_EQ(loaded->currentStateName(), "Jump");
    // The 0.5 s clip at the speed of 2 read from the data takes 0.25 s.
    EXPECT_FLOAT_EQ(loaded->currentStateLength(), 0.25f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 5.0f);
}

}  // namespace
}  // namespace dw
