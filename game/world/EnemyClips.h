#pragma once
// EnemyClips: the clips of the world's creatures — sharks, dolphins, mermaids and the crocodile —
// made in code from key-frame tracks and found among the named clip resources ("shark_swim",
// "Swiming Leg", ...). Every creature's model (content/templates) has the same rig under the
// object with the clip animation player:
//
//   Pivot                      the whole body (sway, bob, lunge, flinch)
//   Pivot/Tail                 beats to swim (sideways, or up and down for the dolphin)
//   Pivot/Jaw                  opens to bite (sharks, dolphins, the crocodile)
//   Pivot/LegFL, LegFR, ...    the crocodile's legs: they walk on land and fold back to swim
//
// A creature's clips on the base layer all key the same parts, so one hands over to the next
// cleanly; the flinch plays over them and keys the pivot and the jaw only.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

class EnemyClips {
public:
    /// The clip of that name (a fresh one per call), or nullptr for a name it does not make.
    [[nodiscard]] static std::shared_ptr<dw::AnimationClip> byName(std::string_view name);
    /// Every name it makes.
    [[nodiscard]] static const std::vector<const char*>& names();
};
