#pragma once
// AudioBackend: what plays the voices that the audio system starts. The SDL back end mixes
// them on the audio device; the null back end plays nothing (headless runs, no device).

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace dw {

using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    [[nodiscard]] virtual std::string_view name() const = 0;
    /// `volume` is the voice's own (the master volume is applied by the back end).
    virtual void start(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                       bool loop) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void setVolume(VoiceId id, float volume) = 0;
    /// Paused: every voice holds where it is and the device plays silence.
    virtual void setPaused(bool paused) = 0;
};

}  // namespace dw
