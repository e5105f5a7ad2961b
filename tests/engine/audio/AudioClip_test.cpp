// Clips made on a thread of their own (the music loops): the same samples as made in place, voices
// that wait for them, and clips dropped, stopped or played while their thread still runs.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicSynth.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Holds a clip's maker until the test lets it finish.
class Gate {
public:
    void open() { released_.set_value(); }
    /// A maker of `frames` samples of 0.5 that waits for the gate first.
    std::function<std::vector<float>()> maker(std::size_t frames) {
        return [wait = opened_, frames] {
            wait.wait();
            return std::vector<float>(frames, 0.5f);
        };
    }

private:
    std::promise<void> released_;
    std::shared_future<void> opened_ = released_.get_future().share();
};

/// Records what the audio system hands to the device.
struct RecordingBackend final : AudioBackend {
    std::vector<VoiceId>* started;
    explicit RecordingBackend(std::vector<VoiceId>& s) : started(&s) {}
    [[nodiscard]] std::string_view name() const override { return "recording"; }
    void start(VoiceId id, std::shared_ptr<const AudioClip> clip, float, float, bool) override {
        EXPECT_TRUE(clip->ready()) << "a device only ever sees made clips";
        started->push_back(id);
    }
    void stop(VoiceId) override {}
    void setVolume(VoiceId, float) override {}
    void setPaused(bool) override {}
};

TEST(MusicSynth, ALoopMadeOnItsOwnThreadIsTheSameAsOneMadeInPlace) {
    for (const char* name : {"music_menu", "music_mission", "music_sandbox", "music_harbour"}) {
        std::shared_ptr<AudioClip> clip = MusicSynth::make(name);
        ASSERT_TRUE(clip) << name;
        // Known before the samples are: what a scene needs to load.
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_EQ(clip->frequency(), 44100) << name;
        std::optional<std::vector<float>> inPlace = MusicSynth::render(name);
        ASSERT_TRUE(inPlace) << name;
        EXPECT_TRUE(clip->samples() == *inPlace) << name << ": the loop sounds different";
        EXPECT_TRUE(clip->ready()) << name;
    }
    EXPECT_FALSE(MusicSynth::make("music_kazoo"));
    EXPECT_FALSE(MusicSynth::render("music_kazoo"));
}

TEST(AudioClip, ReadingASlowClipWaitsForItsSamples) {
    Gate gate;
    auto clip = AudioClip::makeAsync("slow", 1, 1000, gate.maker(250));
    EXPECT_FALSE(clip->ready());
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);  // waits for the maker
    EXPECT_TRUE(clip->ready());
    EXPECT_FLOAT_EQ(clip->peak(), 0.5f);
    opener.join();

    // Refused channels give an empty clip, made on a thread or not.
    auto refused = AudioClip::makeAsync("surround", 6, 1000, [] { return std::vector<float>(60); });
    EXPECT_EQ(refused->channels(), 1);
    EXPECT_EQ(refused->frames(), 0u);
}

TEST(AudioSystem, InRealTimeAVoiceWaitsForItsClipAndThenStartsFromItsBeginning) {
    Runtime runtime;
    AudioSystem& audio = runtime.service<AudioSystem>();
    std::vector<VoiceId> started;
    audio.setBackend(std::make_unique<RecordingBackend>(started));
    audio.setWaitForClips(false);

    Gate gate;
    auto clip = AudioClip::makeAsync("slow", 1, 1000, gate.maker(500));
    const VoiceId id = audio.play(clip, 1.0f, 1.0f, true);
    ASSERT_NE(id, 0u);
    for (int f = 0; f < 5; ++f) runtime.step(kFrame);
    EXPECT_TRUE(audio.isPlaying(id));
    EXPECT_FLOAT_EQ(audio.time(id), 0.0f) << "held at the start while the clip is made";
    EXPECT_TRUE(started.empty());

    gate.open();
    clip->wait();
    runtime.step(kFrame);
    EXPECT_EQ(started, std::vector<VoiceId>{id});
    EXPECT_NEAR(audio.time(id), kFrame, 1e-6f);
    runtime.step(kFrame);
    EXPECT_EQ(started.size(), 1u) << "started once";

    // A clip that turns out empty ends its voice without reaching the device.
    auto empty = AudioClip::makeAsync("empty", 1, 1000, [] { return std::vector<float>{}; });
    const VoiceId silent = audio.play(empty, 1.0f);
    empty->wait();
    runtime.step(kFrame);
    EXPECT_FALSE(audio.isPlaying(silent));
    EXPECT_EQ(started.size(), 1u);
}

TEST(AudioSystem, ByDefaultPlayWaitsForAClipStillBeingMade) {
    Runtime runtime;
    AudioSystem& audio = runtime.service<AudioSystem>();
    Gate gate;
    auto clip = AudioClip::makeAsync("slow", 1, 1000, gate.maker(100));
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    const VoiceId id = audio.play(clip, 1.0f);
    EXPECT_TRUE(clip->ready());
    runtime.step(kFrame);
    EXPECT_NEAR(audio.time(id), kFrame, 1e-6f);
    opener.join();
}

TEST(AudioSystem, StoppingOrDroppingEverythingWhileClipsAreMadeLosesNothing) {
    std::vector<VoiceId> started;
    Gate gate;
    std::shared_ptr<AudioClip> kept;
    std::thread opener;
    {
        Runtime runtime;
        AudioSystem& audio = runtime.service<AudioSystem>();
        audio.setBackend(std::make_unique<RecordingBackend>(started));
        audio.setWaitForClips(false);
        // A stopped voice whose clip is still being made never starts.
        auto stoppedClip = AudioClip::makeAsync("a", 1, 1000, gate.maker(300));
        const VoiceId stopped = audio.play(stoppedClip, 1.0f);
        audio.stop(stopped);
        EXPECT_FALSE(audio.isPlaying(stopped));
        // The runtime (a scene switch, the quit) goes while these are still being made: the
        // clips it drops wait for their threads.
        kept = AudioClip::makeAsync("b", 1, 1000, gate.maker(200));
        audio.play(kept, 1.0f, 1.0f, true);
        audio.play(AudioClip::makeAsync("c", 1, 1000, gate.maker(100)), 1.0f);
        EXPECT_FALSE(kept->ready());
        opener = std::thread([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.open();
        });
    }
    EXPECT_TRUE(started.empty()) << "no frame ran: nothing reached the device";
    EXPECT_EQ(kept->frames(), 200u);
    EXPECT_FLOAT_EQ(kept->samples()[199], 0.5f);
    kept.reset();
    opener.join();
}

}  // namespace
}  // namespace dw
