// Audio: voices run for their clip's length on the null back end; sources, master volume,
// synthesised clips and WAV decoding.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

// Sixty of these steps make a second, so the frame counts below are seconds times 60: a 0.5 s clip
// lasts 30 steps and a 0.1 s clip 6.
constexpr float kFrame = 1.0f / 60.0f;

// Every sample is the constant 0.5, since these tests look only at how long a clip lasts. The
// length is the sample count over the rate: 0.2 s at a rate of 1000 gives 200 samples.
std::shared_ptr<AudioClip> tone(float seconds, int rate = 1000) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.5f);
    return std::make_shared<AudioClip>("tone", 1, rate, std::move(s));
}

TEST(AudioSystem, ANullVoicePlaysForItsClipsLength) {
    Runtime runtime;
    AudioSystem& audio = runtime.service<AudioSystem>();
    VoiceId id = audio.play(tone(0.5f), 1.0f);
    // An id of 0 means that no voice was started, so the frame counts below would prove nothing.
    ASSERT_NE(id, 0u);
    // 0.5 s at 1/60 s a frame: playing through frame 29, over in frame 30.
    for (int f = 1; f <= 29; ++f) {
        runtime.step(kFrame);
        ASSERT_TRUE(audio.isPlaying(id)) << "frame " << f;
    }
    runtime.step(kFrame);
    EXPECT_FALSE(audio.isPlaying(id));

    // The game's time scale does not hold a sound: it plays on in frame time.
    runtime.time().setTimeScale(0.0f);
    // If voices ran in scaled time, this one would never advance at a scale of 0. Its 0.1 s are
    // six frames; the seventh leaves room for rounding.
    id = audio.play(tone(0.1f), 1.0f);
    for (int f = 0; f < 7; ++f) runtime.step(kFrame);
    EXPECT_FALSE(audio.isPlaying(id));

    // Double pitch: half the time.
    runtime.time().setTimeScale(1.0f);
    // Fifteen frames are 0.25 s, and at pitch 2 they cover 0.5 s of the clip, which is all of it.
    // At pitch 1 half would still be left.
    id = audio.play(tone(0.5f), 1.0f, 2.0f);
    for (int f = 0; f < 15; ++f) runtime.step(kFrame);
    EXPECT_FALSE(audio.isPlaying(id));

    // A null clip and a clip without samples both give id 0 instead of a voice that has nothing to
    // play.
    EXPECT_EQ(audio.play(nullptr, 1.0f), 0u);
    EXPECT_EQ(audio.play(std::make_shared<AudioClip>("empty", 1, 1000, std::vector<float>{}), 1.0f),
              0u);
}

TEST(AudioSystem, LoopingVoicesWrapUntilStopped) {
    Runtime runtime;
    AudioSystem& audio = runtime.service<AudioSystem>();
    VoiceId id = audio.play(tone(0.1f), 1.0f, 1.0f, true);
    // 100 frames are about 1.67 s, so the 0.1 s clip wraps some sixteen times.
    for (int f = 0; f < 100; ++f) runtime.step(kFrame);
    EXPECT_TRUE(audio.isPlaying(id));
    // The position is that within the clip, not the total time played, so it stays below the
    // clip's length.
    EXPECT_LT(audio.time(id), 0.1f);
    audio.stop(id);
    // Stopping takes effect at once; no step is needed before the voice counts as ended.
    EXPECT_FALSE(audio.isPlaying(id));
}

TEST(AudioSystem, APausedGameIsSilentAndItsVoicesGoOnFromWhereTheyHeld) {
    Runtime runtime;
    AudioSystem& audio = runtime.service<AudioSystem>();
    // The cast is unchecked: it holds only while the runtime's back end is the null one.
    auto& backend = static_cast<NullAudioBackend&>(audio.backend());
    VoiceId id = audio.play(tone(0.5f), 1.0f);
    for (int f = 0; f < 12; ++f) runtime.step(kFrame);  // 0.2 s in
    audio.pause();
    // Pauses are counted, so two calls need two calls of resume before sound goes on.
    audio.pause();
    EXPECT_TRUE(backend.paused());
    // Two seconds of steps are four times the clip's length: a voice that ran on during the pause
    // would be over by now.
    for (int f = 0; f < 120; ++f) runtime.step(kFrame);
    ASSERT_TRUE(audio.isPlaying(id));
    EXPECT_NEAR(audio.time(id), 0.2f, 1e-4f);
    audio.resume();
    EXPECT_TRUE(backend.paused());  // one pause is still held
    audio.resume();
    audio.resume();  // one too many is ignored
    EXPECT_FALSE(backend.paused());
    // 0.2 s were played before the pause, which leaves 0.3 s or 18 frames. The voice must last
    // through 17 of them and end on the next.
    for (int f = 0; f < 17; ++f) runtime.step(kFrame);
    EXPECT_TRUE(audio.isPlaying(id));
    runtime.step(kFrame);
    EXPECT_FALSE(audio.isPlaying(id));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so voices of one test are not counted
    // in another.
    Runtime runtime;
    // The clip is left for the test to assign, after this returns.
    AudioSource& addSource(bool playOnAwake) {
        SceneObject& o = runtime.createObject("speaker");
        AudioSource& s = o.addComponent<AudioSource>();
        s.playOnAwake = playOnAwake;
        return s;
    }
};

TEST_F(AudioSourceTest, PlayStopAndOneShots) {
    AudioSource& s = addSource(false);
    s.clip = tone(0.2f);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // One long step stands for six frames and ends halfway through the 0.2 s clip.
    runtime.step(0.1f);
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    s.play();  // restarts
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.playOneShot(tone(1.0f));
    s.playOneShot(tone(1.0f));
    // The source's own voice and two one-shots. A restart that left the earlier voice running
    // would make four.
    EXPECT_EQ(runtime.service<AudioSystem>().activeVoices(), 3);
    // Stopping a source also ends the one-shots it started, though they are 1 s long and have
    // hardly begun.
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(runtime.service<AudioSystem>().activeVoices(), 0);
}

TEST_F(AudioSourceTest, PlaysOnAwakeAndStopsWhenDisabledOrDestroyed) {
    SceneObject* o = nullptr;
    {
        // The clip and the loop flag are set inside the scope so that they are in place when the
        // source awakes. Whether it plays is checked only after the scope has closed.
        BuildScope scope(runtime);
        o = &runtime.createObject("speaker");
        AudioSource& s = o->addComponent<AudioSource>();
        s.clip = tone(1.0f);
        // A looping voice does not run out by itself, so when it falls silent below, the cause is
        // the disabling or the destruction.
        s.loop = true;
    }
    AudioSource& s = *o->getComponent<AudioSource>();
    // Nothing here sets playOnAwake, so this also checks that it is on by default.
    EXPECT_TRUE(s.isPlaying());
    o->setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Enabling the object again starts the source again, with no call of play.
    o->setActive(true);
    EXPECT_TRUE(s.isPlaying());
    runtime.destroy(*o);
    // The count is read only after a frame has passed, as the destruction may be carried out
    // during the step.
    runtime.step(kFrame);
    EXPECT_EQ(runtime.service<AudioSystem>().activeVoices(), 0);
}

TEST(AudioListener, MasterVolumeIsClampedAndProcessWide) {
    struct Case {
        float set, expect;
    };
    // NaN needs a case of its own: every ordered comparison with it is false, so a plain clamp
    // would let it through. It must come out as silence.
    for (Case c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.25f, 0.25f}, Case{3.0f, 1.0f},
                   Case{-1.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        AudioListener::setVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expect) << c.set;
    }
    // The volume is static and outlives this test, so it is put back to full for the tests that
    // run later in the same process.
    AudioListener::setVolume(1.0f);
}

TEST(AudioSynth, TheGamesSoundsAreShortAndAudible) {
    for (const char* name :
         {"bite", "splash", "hit", "cannon", "coin", "click", "swallow", "kill", "success", "fail",
          "growl", "yelp", "chirp", "squeal", "hiss", "snap", "grunt"}) {
        auto clip = AudioSynth::make(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name;
        EXPECT_GT(clip->peak(), 0.1f) << name << " is nearly silent";
        EXPECT_LE(clip->peak(), 1.0f) << name << " clips";
        // The root mean square catches a clip that is silent but for one spike, which would pass
        // the peak check. A constant 0.5 would give 0.5 here. The sum is in double so that small
        // squares are not lost.
        double energy = 0.0;
        for (float s : clip->samples()) energy += static_cast<double>(s) * s;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples().size())), 0.01) << name;
        // The clip is made a second time and compared sample by sample, with no tolerance, so any
        // noise in a sound has to be repeatable.
        EXPECT_EQ(clip->samples(), AudioSynth::make(name)->samples())
            << name << " differs between runs";
    }
    // An unknown name gives null, not a default sound.
    EXPECT_FALSE(AudioSynth::make("kazoo"));
    // The test adds no resource: the lookup itself has to find the synthesised sound by name.
    EXPECT_TRUE(Resources::get<AudioClip>("coin"));
}

TEST(AudioSynth, TheScenesMusicLoopsQuietlyWithoutASeam) {
    for (const char* name : {"music_menu", "music_mission", "music_sandbox", "music_harbour"}) {
        auto clip = AudioSynth::make(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_TRUE(Resources::get<AudioClip>(name)) << name;
        EXPECT_GT(clip->length(), 6.0f) << name << " repeats too soon";
        EXPECT_LT(clip->length(), 20.0f) << name;
        EXPECT_NEAR(clip->peak(), 0.5f, 1e-3f) << name << ": music stays under the sounds";
        // At the seam the wave moves on as it does between any two samples: no click.
        const std::vector<float>& s = clip->samples();
        // The clip sets its own limit: if its largest step between neighbours is 0.1, a jump of
        // 0.05 at the seam passes and one of 0.3 fails.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // In a loop the last sample is followed by the first, so these two are neighbours as well.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
        EXPECT_GT(std::abs(s.front()), 0.0f) << name << ": the last bar rings on into the first";
    }
    EXPECT_NE(AudioSynth::make("music_menu")->samples(),
              AudioSynth::make("music_mission")->samples());
}

// A minimal 16-bit PCM WAV file in memory.
std::vector<std::uint8_t> wav16(int channels, int rate, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    // WAV numbers are little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
    auto put32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&b](const char* t) {
        // Exactly four characters are copied, without the terminating zero.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // Samples are counted over all channels, two bytes each: six samples make 12 bytes, whether
    // mono or stereo.
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field themselves. The 36 bytes are "WAVE" (4),
    // the format chunk (8 + 16) and the header of the data chunk (8).
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: stereo at 8000 gives 32000 and 4.
    put32(static_cast<std::uint32_t>(rate * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(data);
    // The cast keeps the bit pattern of negative samples: -16384 becomes 0xC000, written as 00 C0.
    for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
    return b;
}

TEST(AudioClip, ReadsWavAndRefusesWhatIsNot) {
    auto clip =
        AudioClip::fromWavBytes("stereo", wav16(2, 8000, {16384, -16384, 0, 32767, -32768, 8192}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // Six interleaved samples in two channels are three frames.
    EXPECT_EQ(clip->frames(), 3u);
    // Full scale is 32768, so 16384 reads as 0.5.
    EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-4f);
    EXPECT_NEAR(clip->samples()[1], -0.5f, 1e-4f);

    // Cleared first, so that the message looked for below can only come from these calls.
    Log::clear();
    // It begins with the right tag but ends inside the header, so checking the tag alone is not
    // enough.
    const std::uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_FALSE(AudioClip::fromWavBytes("junk", junk));
    EXPECT_FALSE(AudioClip::fromWavBytes("nothing", {}));
    EXPECT_FALSE(AudioClip::loadWavFile("/no/such/file.wav"));
    EXPECT_TRUE(Log::contains("\"junk\" is not a readable WAV"));

    auto pcm = std::vector<std::int16_t>{0, 16384};
    EXPECT_NEAR(AudioClip::fromPcm16("pcm", 1, 100, pcm)->samples()[1], 0.5f, 1e-4f);
    // A constructor cannot return null as the loaders do, so a refused layout shows as a clip
    // without frames.
    EXPECT_EQ(AudioClip("bad", 6, 100, {1, 2, 3}).frames(), 0u);  // six channels refused
}

}  // namespace
}  // namespace dw
