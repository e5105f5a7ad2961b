/*
 * Steps an Animation component through a real Runtime in fixed 0.05 s frames and checks the pose
 * it leaves on a small Model, Body, Tail hierarchy. The helper clips make that pose easy to read:
 * a ramp clip moves x by one unit per second of clip time, and a hold clip keeps x at one value. A
 * single float therefore shows which clip is applied, how far it has run and how strongly it is
 * blended. The tests cover fades, layers, queued copies, wrap modes, scene loading and enabling.
 * Most register clips first, set up their states, start playback and then run frames, since poses
 * are only checked after a step.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// Expected values are frame counts times this step: 4 frames are 0.2 s and 20 frames fill a one
// second clip.
constexpr float kDt = 0.05f;

// A model with a body and a tail, the Animation on the model, as a creature carries them.
class AnimationTest : public testing::Test {
protected:
    // Log is reached through static calls, so lines left by an earlier test would upset the exact
    // Log::count checks if it were not cleared here.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        model = &rt.createObject("Model");
        body = &rt.createObject("Body", &model->transform());
        tail = &rt.createObject("Tail", &body->transform());
        anim = &model->addComponent<Animation>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
    [[nodiscard]] float tailX() const { return tail->transform().localPosition().x; }
    [[nodiscard]] float bodyX() const { return body->transform().localPosition().x; }

    // The runtime creates the objects behind the raw pointers below. After rt.destroy on one of
    // them, its pointer must not be used again.
    Runtime rt;
    SceneObject* model = nullptr;
    SceneObject* body = nullptr;
    SceneObject* tail = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, KeyFramesMoveNamedChildren) {
    auto swim = rampClip("swim", "Body/Tail", 1.0f, WrapMode::Loop);
    // A second track in the same clip, with rotation keys only. After 4 frames the clip is at 0.2
    // of its second, so Body has turned 0.2 * 90 = 18 degrees.
    swim->track("Body").addEulerKey(0.0f, {0, 0, 0}).addEulerKey(1.0f, {0, 90, 0});
    anim->addClip(swim);
    ASSERT_TRUE(anim->play("swim"));
    frames(4);
    EXPECT_NEAR(tailX(), 0.2f, 1e-4f);
    EXPECT_LT(angleBetween(body->transform().localRotation(), eulerToQuat({0, 18, 0})), 0.01f);
    // Channels without keys are left alone.
    EXPECT_EQ(body->transform().localPosition(), Vec3(0.0f));
    EXPECT_EQ(model->transform().localPosition(), Vec3(0.0f));
}

TEST_F(AnimationTest, MissingChildIsReportedOnceAndFoundWhenItAppears) {
    auto bite = rampClip("bite", "Head/Jaw", 1.0f, WrapMode::Loop);
    // A single key holds its value for the whole clip, so Tail sits at 3 whatever the clip time
    // is.
    bite->track("Body/Tail").addPositionKey(0.0f, {3, 0, 0});
    anim->addClip(bite);
    anim->play("bite");
    frames(3);
    EXPECT_FLOAT_EQ(tailX(), 3.0f);  // the rest of the clip plays
    // Three frames were sampled with the target missing, yet it is logged once and not once a
    // frame.
    EXPECT_EQ(Log::count("no child \"Head/Jaw\""), 1u);

    SceneObject& head = rt.createObject("Head", &model->transform());
    SceneObject& jaw = rt.createObject("Jaw", &head.transform());
    anim->play("bite");  // a play looks again for what was missing
    frames(1);
    // Only movement is asked for, because bite was already running: play on a running clip keeps
    // its time, so Jaw does not begin at zero.
    EXPECT_GT(jaw.transform().localPosition().x, 0.0f);
    rt.destroy(jaw);
    frames(2);  // a destroyed target is skipped
    EXPECT_EQ(Log::count("no child \"Head/Jaw\""), 1u);
}

// One way of calling crossFade. With defaultFade set the call passes no duration, so fade must
// then equal the component's own default, here 0.3 s.
struct FadeCase {
    float fade;
    bool defaultFade;
    bool callEveryFrame;  // as a driver that cross-fades while the stick is held
};

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyAndStopsTheFadedOnes) {
    const FadeCase cases[] = {{0.3f, true, false}, {0.2f, false, false}, {0.2f, false, true}};
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "fade " << c.fade << (c.callEveryFrame ? " called every frame" : ""));
        // The cases share one component, so each stops everything and adds its clips again before
        // measuring.
        anim->stop();
        anim->addClip(holdClip("idle", "Body/Tail", 0.0f));
        anim->addClip(holdClip("run", "Body/Tail", 1.0f));
        anim->play("idle");
        // Gives idle a frame at full weight, so the fade starts from 1 and 0 and not from nothing.
        frames(1);
        auto fade = [&] {
            return c.defaultFade ? anim->crossFade("run") : anim->crossFade("run", c.fade);
        };
        ASSERT_TRUE(fade());
        // Rounds because the float quotient can land just under a whole number, and truncation
        // would then lose a frame. 0.3 / 0.05 gives 6 frames, 0.2 / 0.05 gives 4.
        int n = static_cast<int>(std::lround(c.fade / kDt));
        for (int k = 1; k < n; ++k) {
            // Repeating the call must not restart the fade: the weights expected below are the
            // same as for a single call.
            if (c.callEveryFrame) fade();
            frames(1);
            // With a 0.2 s fade, frame 1 gives run 0.25 and idle 0.75. Idle holds 0 and run holds
            // 1, so the tail's x equals run's weight.
            float w = static_cast<float>(k) * kDt / c.fade;
            EXPECT_NEAR(anim->state("run").weight, w, 1e-4f) << "frame " << k;
            EXPECT_NEAR(anim->state("idle").weight, 1.0f - w, 1e-4f) << "frame " << k;
            EXPECT_NEAR(tailX(), w, 1e-4f) << "frame " << k;
            EXPECT_TRUE(anim->isPlaying("idle"));
        }
        // The last frame is checked apart from the loop, since this is where the fade completes
        // and idle stops playing.
        if (c.callEveryFrame) fade();
        frames(1);
        EXPECT_FALSE(anim->isPlaying("idle"));
        EXPECT_TRUE(anim->isPlaying("run"));
        EXPECT_FLOAT_EQ(anim->state("run").weight, 1.0f);
        EXPECT_FLOAT_EQ(anim->state("idle").weight, 0.0f);
        EXPECT_FLOAT_EQ(tailX(), 1.0f);
    }
}

TEST_F(AnimationTest, CrossFadeFromNothingFadesInFromTheRestPose) {
    // Moved before any clip has played, so x = 2 is the rest pose that the fade starts from.
    tail->transform().setLocalPosition({2, 0, 0});
    anim->addClip(holdClip("run", "Body/Tail", 4.0f));
    anim->crossFade("run", 0.2f);
    frames(2);  // half way
    // Half of rest 2 plus half of run 4 is 3. Blending onto the previous frame's result would give
    // 2.5 and then 3.25, so this also shows that the rest pose stays fixed during the fade.
    EXPECT_NEAR(tailX(), 3.0f, 1e-4f);
    frames(2);
    EXPECT_FLOAT_EQ(tailX(), 4.0f);
}

TEST_F(AnimationTest, HigherLayerCoversLowerOnTheTracksItAnimates) {
    auto base = holdClip("swim", "Body/Tail", 1.0f);
    base->track("Body").addPositionKey(0.0f, {1, 0, 0});
    anim->addClip(base);
    anim->addClip(holdClip("hurt", "Body/Tail", 5.0f));
    // The layer is set before play, because starting a clip stops the others on its layer.
    anim->state("hurt").layer = 5;
    anim->play("swim");
    anim->play("hurt");  // another layer: swim keeps playing
    frames(1);
    EXPECT_TRUE(anim->isPlaying("swim"));
    EXPECT_FLOAT_EQ(tailX(), 5.0f);  // covered
    EXPECT_FLOAT_EQ(bodyX(), 1.0f);  // hurt has no body track

    anim->state("hurt").weight = 0.5f;  // a part-weight layer leaves the rest to the ones below
    frames(1);
    // 0.5 * 5 from hurt plus the remaining 0.5 * 1 from swim makes 3.
    EXPECT_FLOAT_EQ(tailX(), 3.0f);

    anim->stop("hurt");
    frames(1);
    // With hurt gone, swim shows through at full strength without being played again.
    EXPECT_FLOAT_EQ(tailX(), 1.0f);
}

TEST_F(AnimationTest, StatesOfOneLayerBlendByWeight) {
    anim->addClip(holdClip("left", "Body/Tail", -2.0f));
    anim->addClip(holdClip("right", "Body/Tail", 2.0f));
    anim->state("left").layer = 1;  // apart while starting, then together on layer 0
    anim->play("left");
    anim->play("right");
    // Changing the layer of a running state does not stop anything, so both now share layer 0.
    anim->state("left").layer = 0;
    anim->state("left").weight = 3.0f;
    anim->state("right").weight = 1.0f;
    // The blend is (3 * -2 + 1 * 2) / 4 = -1.
    frames(1);
    EXPECT_FLOAT_EQ(tailX(), -1.0f);  // weights above 1 in total are normalised
}

TEST_F(AnimationTest, PlayQueuedPlayNowStartsAFreshCopyAtOnce) {
    anim->addClip(holdClip("swim", "Body", 1.0f));
    anim->addClip(holdClip("hurt", "Body/Tail", 5.0f));
    anim->addClip(rampClip("bite", "Body/Tail", 0.5f));
    // Hurt and bite share layer 18 while swim stays on its own, so the queued bite has one clip to
    // displace and one to leave alone.
    anim->state("hurt").layer = 18;
    anim->state("bite").layer = 18;
    anim->play("swim");
    anim->play("hurt");
    frames(2);

    AnimationState* copy = anim->playQueued("bite", QueueMode::PlayNow);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isQueuedCopy());
    EXPECT_EQ(copy->layer, 18);
    // Asking by clip name also finds the running copy, although the clip's own state is disabled.
    EXPECT_TRUE(anim->isPlaying("bite"));
    EXPECT_FALSE(anim->isPlaying("hurt"));      // stopped on its layer
    EXPECT_TRUE(anim->isPlaying("swim"));       // other layers play on
    EXPECT_FALSE(anim->state("bite").enabled);  // the clip's own state is untouched

    // Settings on the copy affect this playback only. Two frames at double speed advance it 2 *
    // 0.05 * 2 = 0.2 s.
    copy->speed = 2.0f;
    frames(2);
    EXPECT_NEAR(copy->time, 0.2f, 1e-5f);
    EXPECT_NEAR(tailX(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(bodyX(), 1.0f);
    frames(3);  // 0.5 s reached: a Once copy shows its last frame and stops
    EXPECT_FALSE(anim->isPlaying("bite"));
    EXPECT_FLOAT_EQ(tailX(), 0.5f);

    // The finished copy's slot is taken again, with the clip's own settings.
    AnimationState* again = anim->playQueued("bite", QueueMode::PlayNow);
    // The same address comes back, so a pointer to a finished copy may later describe another
    // playback. The speed of 2 set earlier must not carry over.
    EXPECT_EQ(again, copy);
    EXPECT_FLOAT_EQ(again->speed, 1.0f);
    frames(2);
    // Asked again while it plays, it starts over at once.
    AnimationState* restart = anim->playQueued("bite", QueueMode::PlayNow);
    // Whether the restart uses the same copy is left open here; what counts is that time is back
    // at 0 and one frame brings the tail to 0.05.
    EXPECT_TRUE(anim->isPlaying("bite"));
    EXPECT_FLOAT_EQ(restart->time, 0.0f);
    frames(1);
    EXPECT_NEAR(tailX(), kDt, 1e-4f);
}

TEST_F(AnimationTest, PlayQueuedCompleteOthersWaitsForTheLayer) {
    anim->addClip(rampClip("bite", "Body/Tail", 0.2f));
    anim->addClip(holdClip("swim", "Body/Tail", 7.0f));
    anim->play("bite");
    // With no mode given, the clip waits for its layer. The returned state exists already but is
    // not yet playing.
    AnimationState* queued = anim->playQueued("swim");
    ASSERT_NE(queued, nullptr);
    EXPECT_FALSE(anim->isPlaying("swim"));
    frames(4);  // bite ends in this frame; swim takes over after it
    EXPECT_FALSE(anim->isPlaying("bite"));
    EXPECT_TRUE(anim->isPlaying("swim"));
    // The frame that ends bite still shows bite's last pose, 0.2. Swim is enabled by then but
    // first poses the tail in the next frame.
    EXPECT_NEAR(tailX(), 0.2f, 1e-4f);
    frames(1);
    EXPECT_FLOAT_EQ(tailX(), 7.0f);

    anim->stop();
    EXPECT_TRUE(anim->playQueued("bite")->enabled);  // an idle layer starts it at once
}

TEST_F(AnimationTest, SpeedsScaleTimeAndLengthsComeFromTheClip) {
    const float speeds[] = {2.0f, 1.0f, 0.5f, 0.0f};
    for (float speed : speeds) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        anim->stop();
        // Ten seconds is long enough that no speed gets near the end: the fastest case reaches 0.4
        // s.
        anim->addClip(rampClip("cruise", "Body/Tail", 10.0f));
        AnimationState& s = anim->state("cruise");
        s.speed = speed;
        anim->play("cruise");
        frames(4);
        EXPECT_NEAR(s.time, 0.2f * speed, 1e-5f);
        EXPECT_NEAR(tailX(), 0.2f * speed, 1e-4f);
        // The length is that of the clip and ignores speed, and so does the normalized time's
        // divisor: at speed 2, 0.4 / 10 = 0.04.
        EXPECT_FLOAT_EQ(s.length(), 10.0f);
        EXPECT_NEAR(s.normalizedTime(), 0.02f * speed, 1e-6f);
        // Speed 0 freezes the time but the state still counts as playing.
        EXPECT_TRUE(anim->isPlaying("cruise"));
    }
}

// The outcome expected from one wrap mode once the clip has run past its end.
struct WrapEnd {
    WrapMode mode;
    bool playing;
    float x;  // pose 1.2 s into a 1 s clip
};

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
    const WrapEnd cases[] = {
        {WrapMode::Once, false, 1.0f},         // stops, holding the last frame it showed
        {WrapMode::Loop, true, 0.2f},          // wraps
        {WrapMode::PingPong, true, 0.8f},      // comes back
        {WrapMode::ClampForever, true, 1.0f},  // holds and plays on
    };
    for (const WrapEnd& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap mode " << static_cast<int>(c.mode));
        anim->stop();
        anim->addClip(rampClip("roll", "Body/Tail", 1.0f, c.mode));
        // Adding a clip under a name already in use must bring in the new clip's wrap mode, or
        // every case after the first would test the wrong one.
        EXPECT_EQ(anim->state("roll").wrapMode, c.mode);
        anim->play("roll");
        // 0.95 s is just short of the end, where all four modes still agree.
        frames(19);
        EXPECT_TRUE(anim->isPlaying("roll"));
        EXPECT_NEAR(tailX(), 0.95f, 1e-4f);
        // Five more frames reach 1.2 s, so Loop shows 1.2 - 1 = 0.2 and PingPong 1 - 0.2 = 0.8.
        frames(5);
        EXPECT_EQ(anim->isPlaying("roll"), c.playing);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        EXPECT_NEAR(tailX(), c.x, 1e-4f);
    }
    // A Once state is rewound when it stops, so the next play starts from the beginning.
    EXPECT_NEAR(anim->state("roll").time, 1.2f, 1e-5f);  // ClampForever counts on
    anim->stop();
    anim->addClip(rampClip("roll", "Body/Tail", 1.0f, WrapMode::Once));
    anim->play("roll");
    // Exactly one second: reaching the end already finishes a Once clip. Its time goes back to 0
    // while the tail keeps the last pose.
    frames(20);
    EXPECT_FALSE(anim->isPlaying("roll"));
    EXPECT_FLOAT_EQ(anim->state("roll").time, 0.0f);
    EXPECT_FLOAT_EQ(tailX(), 1.0f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesAnimation) {
    anim->addClip(rampClip("swim", "Body/Tail", 1.0f, WrapMode::Loop));
    anim->addClip(holdClip("rest", "Body/Tail", 9.0f));
    anim->play("swim");
    frames(4);
    rt.time().setTimeScale(0.0f);
    // The fade is accepted while time stands still, but its weight stays at 0. Ten frames would
    // otherwise cover the 0.1 s fade five times over.
    anim->crossFade("rest", 0.1f);
    frames(10);
    EXPECT_NEAR(anim->state("swim").time, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->state("rest").weight, 0.0f);
    EXPECT_NEAR(tailX(), 0.2f, 1e-4f);
    rt.time().setTimeScale(1.0f);
    // Two frames at normal scale make up the whole 0.1 s fade.
    frames(2);
    EXPECT_FALSE(anim->isPlaying("swim"));
    EXPECT_FLOAT_EQ(tailX(), 9.0f);
}

TEST_F(AnimationTest, PlayStopAndIsPlaying) {
    anim->addClip(rampClip("swim", "Body/Tail", 1.0f, WrapMode::Loop));
    anim->addClip(holdClip("glow", "Body", 1.0f));
    anim->state("glow").layer = 3;
    EXPECT_FALSE(anim->isPlaying());
    anim->play("swim");
    anim->play("glow");
    frames(2);
    anim->play("swim");  // already playing: keeps its time
    EXPECT_NEAR(anim->state("swim").time, 0.1f, 1e-5f);

    // Stopping by name rewinds that clip and leaves glow running; stop without a name ends both.
    anim->stop("swim");
    EXPECT_FALSE(anim->isPlaying("swim"));
    EXPECT_FLOAT_EQ(anim->state("swim").time, 0.0f);
    EXPECT_TRUE(anim->isPlaying("glow"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, UnknownClipsAreRefusedWithOneLogLine) {
    EXPECT_FALSE(anim->play("Swiming Leg"));
    EXPECT_FALSE(anim->crossFade("Swiming Leg", 0.2f));
    EXPECT_EQ(anim->playQueued("Swiming Leg", QueueMode::PlayNow), nullptr);
    EXPECT_EQ(anim->findState("Swiming Leg"), nullptr);
    anim->state("Swiming Leg").speed = 3.0f;  // lands on a throwaway state
    EXPECT_EQ(anim->findState("Swiming Leg"), nullptr);
    EXPECT_FALSE(anim->isPlaying("Swiming Leg"));
    // One line for the name, however many of the calls above used it.
    EXPECT_EQ(Log::count("has no clip \"Swiming Leg\""), 1u);
    EXPECT_FALSE(anim->play());  // no default clip
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyUnlessSomethingElseWasPlayed) {
    // Plays a clip from its own start, to compete with the automatic play of the default clip.
    struct Starter : Component {
        Animation* target = nullptr;
        void start() override { target->play("swim"); }
    };
    // Set after the component was added but before its first frame, which is early enough for
    // automatic play to use it.
    anim->clip = holdClip("idle", "Body/Tail", 1.0f);
    anim->clips = {holdClip("swim", "Body/Tail", 2.0f)};
    frames(1);
    EXPECT_TRUE(anim->isPlaying("idle"));

    SceneObject& other = rt.createObject("Other");
    auto& second = other.addComponent<Animation>();
    second.clip = holdClip("idle", "", 1.0f);
    second.clips = {holdClip("swim", "", 2.0f)};
    other.addComponent<Starter>().target = &second;
    frames(1);
    // The explicit play wins: the default clip must not replace it or run beside it.
    EXPECT_TRUE(second.isPlaying("swim"));
    EXPECT_FALSE(second.isPlaying("idle"));

    SceneObject& still = rt.createObject("Still");
    auto& off = still.addComponent<Animation>();
    off.clip = holdClip("idle", "", 1.0f);
    off.playAutomatically = false;
    frames(1);
    EXPECT_FALSE(off.isPlaying());
    // The default clip is still there for a play without a name; only the automatic start is off.
    EXPECT_TRUE(off.play());
}

TEST_F(AnimationTest, SceneFilesSetClipsByResourceName) {
    Resources::add<AnimationClip>("test swim", holdClip("test swim", "Body/Tail", 4.0f));
    Resources::add<AnimationClip>("test bite", rampClip("test bite", "Body/Tail", 0.3f));
    // Goes through the registry and its field readers, the way a component is built from data, and
    // not through addClip.
    const ComponentInfo* info = ComponentRegistry::instance().find("Animation");
    ASSERT_NE(info, nullptr);
    Json fields =
        Json::parse(R"({"clips": ["test swim", "test bite", "no such clip"], "clip": "test swim",
                                  "playAutomatically": true})");
    TestLoadContext ctx;
    Animation* loaded = nullptr;
    SceneObject* creature = nullptr;
    {
        // Enabling the component waits until this scope closes, so the inner block must hold all
        // the field reads. Without it the component could be enabled before its clips are set.
        BuildScope build(rt);
        creature = &rt.createObject("Creature");
        SceneObject& b = rt.createObject("Body", &creature->transform());
        rt.createObject("Tail", &b.transform());
        loaded = static_cast<Animation*>(&info->create(*creature));
        for (const auto& [key, value] : fields.items()) {
            const FieldInfo* f = info->field(key);
            ASSERT_NE(f, nullptr) << key;
            // A void pointer carries no type, so the reader relies on being given the component
            // its fields were looked up for.
            f->read(static_cast<void*>(loaded), value, ctx);
        }
    }
    // The unknown name costs one error, and the two known clips are still loaded.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("no such clip"), std::string::npos);
    EXPECT_TRUE(loaded->isPlaying("test swim"));  // enabled with its fields set: plays at once
    EXPECT_TRUE(loaded->hasClip("test bite"));
    EXPECT_TRUE(loaded->removeClip("test bite"));  // gone, though the scene's list still names it
    EXPECT_FALSE(loaded->hasClip("test bite"));
    EXPECT_FALSE(loaded->removeClip("test bite"));
    frames(1);
    EXPECT_FLOAT_EQ(creature->transform().find("Body/Tail")->localPosition().x, 4.0f);
}

TEST_F(AnimationTest, DisabledPlayersHoldAndLeaveTheSystem) {
    auto& system = rt.service<AnimationSystem>();
    anim->addClip(rampClip("swim", "Body/Tail", 1.0f, WrapMode::Loop));
    anim->play("swim");
    frames(2);
    // The system counts enabled players: disabling takes one out at once, without a frame in
    // between.
    EXPECT_EQ(system.animationCount(), 1u);
    anim->setEnabled(false);
    EXPECT_EQ(system.animationCount(), 0u);
    frames(3);
    EXPECT_NEAR(tailX(), 0.1f, 1e-4f);
    anim->setEnabled(true);
    frames(1);
    // Playback resumes from 0.1 s and does not catch up on the three missed frames, which would
    // have given 0.3.
    EXPECT_NEAR(tailX(), 0.15f, 1e-4f);
    // The Animation goes with its object, so from here on only the system is asked.
    rt.destroy(*model);
    frames(1);
    EXPECT_EQ(system.animationCount(), 0u);
}

}  // namespace
}  // namespace dw
