#pragma once
// NullAudioBackend: plays nothing. The audio system still runs every voice for its clip's
// length, so game logic that asks whether a sound is playing behaves as with speakers.

#include "engine/audio/AudioBackend.h"

namespace dw {

class NullAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] std::string_view name() const override { return "null"; }
    void start(VoiceId, std::shared_ptr<const AudioClip>, float, float, bool) override {
        ++started_;
    }
    void stop(VoiceId) override {}
    void setVolume(VoiceId, float) override {}
    void setPaused(bool paused) override { paused_ = paused; }

    /// Voices started so far (tests).
    [[nodiscard]] int started() const noexcept { return started_; }
    [[nodiscard]] bool paused() const noexcept { return paused_; }

private:
    int started_ = 0;
    bool paused_ = false;
};

}  // namespace dw
