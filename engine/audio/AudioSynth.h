#pragma once
// AudioSynth: the game's short sounds, made at start instead of shipped as files: "bite",
// "splash", "hit", "cannon", "coin", "click", "swallow", "kill", "success", "fail", and the
// creatures' voices "growl", "yelp", "chirp", "squeal", "hiss", "snap", "grunt"; and the scenes'
// music loops (see MusicSynth). The same name always gives the same samples.

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace dw {

class AudioSynth {
public:
    static constexpr int kSampleRate = 44100;
    /// nullptr for a name it does not know.
    static std::shared_ptr<AudioClip> make(std::string_view name);
};

}  // namespace dw
