#pragma once
// MusicSynth: the scenes' quiet music loops, made on first use like the other sounds:
// "music_menu", "music_mission", "music_sandbox", "music_harbour". Each is a few bars of soft
// pads, a plucked bass and an arpeggio, written round a ring, so what rings on past the last bar
// sounds under the first: the loop has no seam. A scene plays one on a looping audio source; the
// master volume governs it like every sound. A loop takes tens of milliseconds to make, so `make`
// makes it on a thread of its own (AudioClip::makeAsync): a scene that names it loads without
// waiting.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace dw {

class MusicSynth {
public:
    /// nullptr for a name it does not know.
    static std::shared_ptr<AudioClip> make(std::string_view name);
    /// The same loop's samples, made here and now; nothing for a name it does not know.
    static std::optional<std::vector<float>> render(std::string_view name);
};

}  // namespace dw
