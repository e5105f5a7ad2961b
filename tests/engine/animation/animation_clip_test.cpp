/*
 * Checks the arithmetic beneath animation playback: how a TransformTrack turns keys into a value
 * at a given time, how an AnimationClip keeps its tracks and length, and how wrapClipTime folds a
 * running time into the clip. Tracks are built directly with chained key calls and sampled at
 * once, with no scene object involved. Refused input leaves the track or clip as it was and shows
 * in Log, which the fixture clears so that messages can be counted per test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"

namespace dw {
namespace {

class AnimationClipTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
};

struct CurveCase {
    Interpolation interpolation;
    float time;
    float expected;
};

// Keys 0 at 0 s, 10 at 1 s, 10 at 2 s: before, on and between keys, and past the end.
TEST_F(AnimationClipTest, PositionCurveBetweenKeys) {
    // The smooth values follow from the cubic Hermite form with slope 0 at the ends and 5 at the
    // middle key. Halfway through the first second that is 0.5 * 10 - 0.125 * 5 = 4.375, and
    // halfway through the next 10 + 0.125 * 5 = 10.625.
    const CurveCase cases[] = {
        {Interpolation::Step, -1.0f, 0.0f},
        {Interpolation::Step, 0.5f, 0.0f},
        {Interpolation::Step, 1.0f, 10.0f},
        {Interpolation::Linear, 0.25f, 2.5f},
        {Interpolation::Linear, 1.5f, 10.0f},
        {Interpolation::Linear, 3.0f, 10.0f},
        // Catmull-Rom with flat ends: the slope at the middle key is (10 - 0) / 2 s, so the
        // curve arrives there rising and swings a little past the hold that follows.
        {Interpolation::Smooth, 0.5f, 4.375f},
        {Interpolation::Smooth, 1.0f, 10.0f},
        {Interpolation::Smooth, 1.5f, 10.625f},
    };
    for (const CurveCase& c : cases) {
        TransformTrack track("Tail");
        track.setInterpolation(c.interpolation);
        // The key at 2 s goes in before the one at 1 s, so the track has to order keys by time
        // itself.
        track.addPositionKey(0.0f, {0, 0, 0})
            .addPositionKey(2.0f, {10, 0, 0})
            .addPositionKey(1.0f, {10, 0, 0});
        EXPECT_NEAR(track.samplePosition(c.time).x, c.expected, 1e-4f)
            << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.time;
    }
}

TEST_F(AnimationClipTest, SmoothWithTwoKeysEasesInAndOut) {
    TransformTrack track("Fin");
    track.setInterpolation(Interpolation::Smooth);
    track.addScaleKey(0.0f, {1, 1, 1}).addScaleKey(1.0f, {3, 3, 3});
    // With both ends flat the curve is 3t² - 2t³, which at t = 0.25 is 0.1875 - 0.03125 = 0.15625
    // of the way from 1 to 3.
    EXPECT_NEAR(track.sampleScale(0.25f).x, 1.0f + 2.0f * 0.15625f, 1e-5f);
    EXPECT_NEAR(track.sampleScale(0.5f).x, 2.0f, 1e-5f);
}

TEST_F(AnimationClipTest, EulerKeysTurnThroughTheWholeCircle) {
    // 0 and 360 are the same rotation; Euler keys still mean one full roll between them.
    TransformTrack track("Body");
    track.addEulerKey(0.0f, {0, 0, 0}).addEulerKey(1.0f, {0, 0, 360});
    // The angles are blended before they become a quaternion. Blending the two end rotations
    // instead would leave the body still.
    EXPECT_LT(angleBetween(track.sampleRotation(0.25f), eulerToQuat({0, 0, 90})), 0.01f);
    EXPECT_LT(angleBetween(track.sampleRotation(0.5f), eulerToQuat({0, 0, 180})), 0.01f);

    // Euler keys combine as every rotation of the world does: yaw * pitch * roll.
    TransformTrack tilted("Fin");
    tilted.addEulerKey(0.0f, {30, 45, 60}).addEulerKey(1.0f, {-20, 200, 10});
    EXPECT_LT(angleBetween(tilted.sampleRotation(0.0f), eulerToQuat({30, 45, 60})), 0.01f);
    EXPECT_LT(angleBetween(tilted.sampleRotation(1.0f), eulerToQuat({-20, 200, 10})), 0.01f);
}

TEST_F(AnimationClipTest, QuaternionKeysTakeTheShorterArc) {
    TransformTrack track("Head");
    // -q is the same 90 degree yaw as q; the blend must not swing the long way round.
    track.addRotationKey(0.0f, kIdentity).addRotationKey(1.0f, -eulerToQuat({0, 90, 0}));
    // Without flipping the sign of one key, the halfway point would be a yaw of -135 degrees
    // instead of 45.
    EXPECT_LT(angleBetween(track.sampleRotation(0.5f), eulerToQuat({0, 45, 0})), 0.01f);
}

TEST_F(AnimationClipTest, KeysAtTheSameTimeReplaceAndBadKeysAreRefused) {
    TransformTrack track("Jaw");
    track.addPositionKey(0.5f, {1, 0, 0}).addPositionKey(0.5f, {2, 0, 0});
    ASSERT_EQ(track.positionKeys().size(), 1u);
    EXPECT_EQ(track.positionKeys()[0].value.x, 2.0f);

    // A negative time, a NaN value and an infinite time: each key is dropped, yet the call still
    // returns the track, so the chain goes on.
    track.addPositionKey(-1.0f, {0, 0, 0})
        .addPositionKey(1.0f, {NAN, 0, 0})
        .addScaleKey(INFINITY, {1, 1, 1});
    EXPECT_EQ(track.positionKeys().size(), 1u);
    EXPECT_FALSE(track.hasScale());

    // The first rotation key settles the kind for the track; a quaternion key after an Euler key
    // is refused.
    track.addEulerKey(0.0f, {10, 0, 0});
    track.addRotationKey(1.0f, kIdentity);  // the other kind of rotation key
    EXPECT_TRUE(track.rotationKeys().empty());
    // Three bad keys and one of the wrong kind make four messages; replacing the key at 0.5 s adds
    // none.
    EXPECT_EQ(Log::count("Animation track \"Jaw\""), 4u);
}

TEST_F(AnimationClipTest, LengthIsSetOrTheLatestKey) {
    AnimationClip clip("swim");
    clip.track("Tail").addEulerKey(0.8f, {0, 20, 0});
    clip.track("Body").addPositionKey(1.25f, {0, 1, 0});
    // With no length set, the latest key across both tracks counts: 1.25 s from Body, not 0.8 s
    // from Tail. A length set later wins over the keys, and a refused one leaves it at 2.
    EXPECT_FLOAT_EQ(clip.length(), 1.25f);
    clip.setLength(2.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    clip.setLength(-1.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    EXPECT_TRUE(Log::contains("length -1 refused"));
}

TEST_F(AnimationClipTest, TracksAreFoundByPathAndStayPut) {
    AnimationClip clip("bite", 0.4f);
    TransformTrack& jaw = clip.track("Head/Jaw");
    std::uint32_t revision = clip.revision();
    // Enough new tracks that plain growing storage would have moved its elements; the reference
    // taken before must still point at the jaw's track.
    for (int i = 0; i < 50; ++i) clip.track("Fin" + std::to_string(i));
    EXPECT_EQ(&clip.track("Head/Jaw"), &jaw);
    EXPECT_EQ(clip.findTrack("Head/Jaw"), &jaw);
    // Paths match whole, so the parent part of "Head/Jaw" finds nothing, and findTrack returns
    // null where track would add one.
    EXPECT_EQ(clip.findTrack("Head"), nullptr);
    EXPECT_GT(clip.revision(), revision);
}

struct WrapCase {
    WrapMode mode;
    float time;
    float expected;
};

TEST_F(AnimationClipTest, WrapModesMapTimeIntoTheClip) {
    // The clip is 1 s long. PingPong at 1.25 s is on its way back, 2 - 1.25 = 0.75, and at 2.25 s
    // forward again at 0.25. Loop takes -0.25 s to 0.75, where a bare fmod would stay negative,
    // and a whole number of rounds lands on the start, not the end.
    const WrapCase cases[] = {
        {WrapMode::Once, 1.5f, 1.0f},         {WrapMode::Once, -0.5f, 0.0f},
        {WrapMode::ClampForever, 7.0f, 1.0f}, {WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Loop, -0.25f, 0.75f},      {WrapMode::Loop, 3.0f, 0.0f},
        {WrapMode::PingPong, 1.25f, 0.75f},   {WrapMode::PingPong, 2.25f, 0.25f},
        {WrapMode::PingPong, 0.5f, 0.5f},
    };
    for (const WrapCase& c : cases) {
        EXPECT_NEAR(wrapClipTime(c.time, 1.0f, c.mode), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
    // A clip of zero length gives 0, since a remainder by zero would be NaN.
    EXPECT_EQ(wrapClipTime(5.0f, 0.0f, WrapMode::Loop), 0.0f);
}

}  // namespace
}  // namespace dw
