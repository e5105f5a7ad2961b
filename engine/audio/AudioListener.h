#pragma once
// AudioListener: the ears of the scene (on the main camera), and the process-wide master
// volume, which every sound is scaled by. The master volume is not stored: it is 1 at every
// launch and lasts for the run, across scene loads.

#include "engine/core/Component.h"

namespace dw {

class AudioListener : public Component {
public:
    /// Clamped to [0, 1]; NaN counts as 0. Safe from any thread (the mixer reads it).
    static void setVolume(float volume) noexcept;
    [[nodiscard]] static float volume() noexcept;
};

}  // namespace dw
