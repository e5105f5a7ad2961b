#pragma once
// MusicSynth: the scenes' quiet music loops, made on first use like the other sounds:
// "music_menu", "music_mission", "music_sandbox", "music_harbour". Each is a few bars of soft
// pads, a plucked bass and an arpeggio, written round a ring, so what rings on past the last bar
// sounds under the first: the loop has no seam. A scene plays one on a looping audio source; the
// master volume governs it like every sound.

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace dw {

class MusicSynth {
public:
    /// nullptr for a name it does not know.
    static std::shared_ptr<AudioClip> make(std::string_view name);
};

}  // namespace dw
