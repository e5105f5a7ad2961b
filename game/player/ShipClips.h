#pragma once
// ShipClips: the clips of the ships' effects, made in code from key-frame tracks and found among
// the named clip resources. "ship_fire" moves the parts of a ship's fire (content/templates/
// ShipFire.json): the flames Flame0 to Flame2 flicker and the puffs Smoke0 to Smoke2 rise and
// swell, one after the other, over and over.

#include <memory>
#include <string_view>

#include "engine/animation/AnimationClip.h"

class ShipClips {
public:
    /// The clip of that name (a fresh one per call), or nullptr for a name it does not make.
    [[nodiscard]] static std::shared_ptr<dw::AnimationClip> byName(std::string_view name);
};
