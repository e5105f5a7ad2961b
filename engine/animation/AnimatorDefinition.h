#pragma once
// The records that define an Animator's state machine, as scene files and code write them.
//
//   "states":      [{"name": "Idle", "clip": "idle"}, {"name": "Jump", "clip": "jump",
//   "speed": 1.5}] "parameters":  [{"name": "jump"}] "transitions": [{"from": "Idle", "to": "Jump",
//   "conditions": [{"parameter": "jump", "value": true}]},
//                   {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1.0,
//                   "duration": 0.2}]

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace dw {

/// A named state that plays one clip.
struct AnimatorState {
    std::string name{};
    std::shared_ptr<AnimationClip> clip{};  // none: the state only keeps time
    float speed = 1.0f;
};

/// A bool parameter and the value it starts with.
struct AnimatorParameter {
    std::string name{};
    bool defaultValue = false;
};

/// Holds when the parameter has the value.
struct AnimatorCondition {
    std::string parameter{};
    bool value = true;
};

/// From one state (or any state) to another once every condition holds and, with an exit time,
/// the state has played that far.
struct AnimatorTransition {
    std::string from{};  // empty: any state
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the state: 1 is the end of its first pass
    float duration = 0.0f;  // seconds of cross-fade; 0 switches at once
};

}  // namespace dw
