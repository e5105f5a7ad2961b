#pragma once
// AudioSystem: the voices of one runtime. Each voice runs for its clip's length (over and over
// when looping) in frame time, advanced in the frame's audio phase by the unscaled frame time,
// so a paused game (time scale 0) still lets a sound finish, as speakers would, and a headless
// run with a fixed frame time gives the same answers as a windowed one.
//
// A voice whose clip is still being made on another thread (AudioClip::makeAsync) waits for it in
// `play` by default, so a headless run keeps its frame-exact timing; with `setWaitForClips(false)`
// (a window) it starts from the clip's beginning in the first audio phase that finds it ready, and
// no frame waits.
//
// Made on first use with the null back end; the platform's App opens the SDL device.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/PhaseHandle.h"
#include "engine/core/Service.h"

namespace dw {

class Runtime;

class AudioSystem final : public Service {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void setBackend(std::unique_ptr<AudioBackend> backend);
    [[nodiscard]] AudioBackend& backend() noexcept { return *backend_; }
    /// Opens the audio device; on failure keeps the null back end, says why in `error`, and
    /// returns false.
    bool openDevice(std::string& error);

    /// Whether `play` waits for a clip still being made (true), or starts its voice once it is.
    void setWaitForClips(bool wait) noexcept { waitForClips_ = wait; }

    /// Starts a voice; 0 (nothing plays) without a clip or for an empty one.
    VoiceId play(std::shared_ptr<const AudioClip> clip, float volume, float pitch = 1.0f,
                 bool loop = false);
    void stop(VoiceId id);
    void setVolume(VoiceId id, float volume);
    [[nodiscard]] bool isPlaying(VoiceId id) const;
    /// Seconds into the clip; 0 when the voice is not playing.
    [[nodiscard]] float time(VoiceId id) const;
    [[nodiscard]] int activeVoices() const noexcept { return static_cast<int>(voices_.size()); }

    /// Moves every voice on by `seconds` and ends the finished ones (the audio phase); nothing
    /// moves while paused.
    void advance(float seconds);

    /// Silences the game until every pause is released: voices hold where they are and go on
    /// from there (something covers the whole game, a full-screen ad say).
    void pause();
    /// Releases one pause (a release without a pause is ignored).
    void resume();
    [[nodiscard]] bool paused() const noexcept { return pauses_ > 0; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float position;  // seconds into the clip
        float volume;
        float pitch;
        bool loop;
        bool waiting;  // for its clip to be made: not yet on the back end, not moving
    };
    Voice* find(VoiceId id);
    void startReadyVoices();
    [[nodiscard]] const Voice* find(VoiceId id) const;

    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    int pauses_ = 0;
    bool waitForClips_ = true;
    PhaseHandle phaseHandler_;
};

}  // namespace dw
