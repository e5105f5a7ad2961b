#pragma once
// CreatureClips: the clips of the player's creature, made in code from key-frame tracks and
// found among the named clip resources ("creature_swim", "creature_bite1", ...). They move the
// parts of the creature's model (content/templates/Player.json), named from the model's root:
//
//   Torso                      the whole body's pivot (bob, bank, lunge, rolls)
//   Torso/Head/Jaw             opens to bite
//   Torso/FinLeft, FinRight    pectoral fins
//   Torso/Tail, Tail/TailEnd   the tail and its fluke, which beat to swim
//
// Every swimming clip keys all of these, so a clip that ends on a higher layer hands the parts
// back to the swimming underneath it. "creature_bubbles" moves Bubble0 to Bubble2 of the water
// effect (content/templates/WaterBubbles.json).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

class CreatureClips {
public:
    /// The clip of that name (a fresh one per call), or nullptr for a name it does not make.
    [[nodiscard]] static std::shared_ptr<dw::AnimationClip> byName(std::string_view name);
    /// Every name it makes.
    [[nodiscard]] static const std::vector<const char*>& names();
};
