#pragma once
// SdlAudioBackend: mixes the voices on an SDL audio device (float stereo), resampling each clip
// to the device rate and scaling by the voice's volume and the master volume. The mixer runs
// on SDL's audio thread; voices are handed over under SDL's device lock.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace dw {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default device; nullptr with the reason in `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    [[nodiscard]] std::string_view name() const override { return "sdl"; }
    void start(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
               bool loop) override;
    void stop(VoiceId id) override;
    void setVolume(VoiceId id, float volume) override;
    void setPaused(bool paused) override;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in source frames
        double step;      // source frames per device frame
        float volume;
        bool loop;
    };
    SdlAudioBackend() = default;
    static void callback(void* self, Uint8* stream, int bytes);
    void mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    bool ownsSubsystem_ = false;
    std::vector<Voice> voices_;  // touched by the mixer: only under the device lock
    bool paused_ = false;        // likewise
};

}  // namespace dw
