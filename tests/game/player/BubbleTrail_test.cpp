/*
 * Steps a bare runtime with a BubbleTrail on one object and judges the trail by the live objects
 * named "Bubble" in the scene. No velocity is set anywhere: swim() shifts the creature by hand
 * before each 1/60 s step, so the trail's speed has to come from that movement. Being in water is
 * the static AttackTriggerFlags::stayWater, which would carry over into the next test, so the
 * statics are reset before and after each one. The tests take one step at rest before they set the
 * flag and start to move.
 */
#include "game/player/BubbleTrail.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "game/common/SharedFlags.h"
#include "game/common/StaticsReset.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A creature with the trail, moved straight ahead at a set speed every frame.
class BubbleTrailTest : public testing::Test {
protected:
    void SetUp() override {
        StaticsReset::resetAll();
        dw::SceneObject& o = runtime.createObject("Player");
        trail = &o.addComponent<BubbleTrail>();
        // The recipe adds nothing to the object: the name alone is what bubbles() counts by.
        trail->bubble = dw::makeRecipe("Bubble", [](dw::SceneObject&) {});
        // Three frames of 1/60 s, so a second of streaming makes about 20 bubbles.
        trail->interval = 0.05f;
    }
    void TearDown() override { StaticsReset::resetAll(); }

    /// Swims `frames` frames at `speed` metres a second; returns the bubbles made meanwhile.
    int swim(float speed, int frames) {
        // The result is a difference of live counts, so bubbles left from an earlier swim don't
        // add to it.
        int before = bubbles();
        for (int i = 0; i < frames; ++i) {
            dw::Transform& t = trail->transform();
            // The move comes before the step, so that step already sees it: 12 m/s is 0.2 m a
            // frame.
            t.setPosition(t.position() + dw::Vec3(0, 0, speed * kFrame));
            runtime.step(kFrame);
        }
        return bubbles() - before;
    }
    int bubbles() {
        int n = 0;
        for (const auto& o : runtime.objects()) n += o->name() == "Bubble" && !o->isDestroying();
        return n;
    }

    dw::Runtime runtime;
    BubbleTrail* trail = nullptr;
};

TEST_F(BubbleTrailTest, StreamsOnlyWhileFastInWater) {
    runtime.step(kFrame);  // starts
    AttackTriggerFlags::stayWater = true;
    EXPECT_EQ(swim(6.0f, 60), 0) << "swimming at walking speed";
    EXPECT_NEAR(swim(12.0f, 60), 20, 1) << "a second of sprint: one every 0.05 s";
    EXPECT_NEAR(trail->speed(), 12.0f, 0.01f);
    AttackTriggerFlags::stayWater = false;
    EXPECT_EQ(swim(12.0f, 60), 0) << "out of the water";
}

TEST_F(BubbleTrailTest, TheyLeaveBehindTheCreatureSpreadRoundThePoint) {
    runtime.step(kFrame);
    AttackTriggerFlags::stayWater = true;
    trail->transform().setEulerAngles({0, 90, 0});  // facing +x: behind is -x
    std::set<const dw::SceneObject*> seen;
    std::vector<dw::Vec3> at;  // each bubble where it was made, from the creature
    for (int i = 0; i < 30; ++i) {
        dw::Transform& t = trail->transform();
        t.setPosition(t.position() + dw::Vec3(12.0f * kFrame, 0, 0));
        runtime.step(kFrame);
        for (const auto& o : runtime.objects()) {
            // The insert succeeds only the first time an object is met, so the offset is taken in
            // the frame the bubble appears, before the creature swims on.
            if (o->name() == "Bubble" && seen.insert(o.get()).second)
                at.push_back(o->transform().position() - t.position());
        }
    }
    ASSERT_GE(at.size(), 8u);
    float sideways = 0.0f;
    for (const dw::Vec3& p : at) {
        // The centre is 1.2 behind and 1.3 above the creature; the small margin covers rounding at
        // the rim.
        EXPECT_LE(glm::length(p - dw::Vec3(-1.2f, 1.3f, 0.0f)), trail->spread + 1e-4f)
            << "round the point behind its back";
        sideways = std::max(sideways, std::abs(p.z));
    }
    EXPECT_GT(sideways, 0.2f) << "spread, not on one line";
}

TEST_F(BubbleTrailTest, APausedGameMakesNone) {
    runtime.step(kFrame);
    AttackTriggerFlags::stayWater = true;
    // swim() goes on moving the creature, so only the stopped clock can keep the bubbles away.
    runtime.time().setTimeScale(0.0f);
    EXPECT_EQ(swim(12.0f, 30), 0);
    runtime.time().setTimeScale(1.0f);
}

}  // namespace
