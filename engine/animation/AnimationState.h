#pragma once
// AnimationState: one clip as an Animation plays it: its own time, speed, layer, weight and wrap
// mode. Reached through Animation::state(name); the fields are the game's to set.
//
//   animation.state("hurt").layer = 5;
//   animation.state("run").speed = 1.5f;

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace dw {

class AnimationState {
public:
    AnimationState() = default;
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);
    // A copy would detach from its player and quietly drop every change made to it.
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Playback rate: 2 plays twice as fast, 0 holds the current frame, negative plays backwards.
    float speed = 1.0f;
    /// Higher layers play over lower ones.
    int layer = 0;
    /// Share of the blend within its layer (fades change it).
    float weight = 1.0f;
    /// Seconds into the clip. It keeps counting through loops: Loop and PingPong read it wrapped.
    float time = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    /// The state is playing (play, crossFade and playQueued set it; stop clears it).
    bool enabled = false;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] const std::shared_ptr<AnimationClip>& clip() const noexcept { return clip_; }
    /// The clip's length in seconds.
    [[nodiscard]] float length() const noexcept { return clip_ ? clip_->length() : 0.0f; }
    /// time / length: 0.5 halfway through the first pass, 1.5 halfway through the second.
    [[nodiscard]] float normalizedTime() const noexcept;
    void setNormalizedTime(float value) noexcept { time = value * length(); }
    /// A fresh copy made by playQueued (released when it stops).
    [[nodiscard]] bool isQueuedCopy() const noexcept { return copy_; }

    /// The time within the clip that is sampled, after the wrap mode.
    [[nodiscard]] float sampleTime() const noexcept;

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    std::vector<int> bindings_;  // binding in the player's mixer of each clip track
    std::uint32_t boundRevision_ = 0;
    bool bound_ = false;

    // A fade moves the weight from fadeFrom_ to fadeTo_ over fadeLength_ seconds.
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    float fadeFrom_ = 0.0f;
    float fadeTo_ = 0.0f;
    float fadeLength_ = 0.0f;
    float fadeElapsed_ = 0.0f;

    bool endsThisFrame_ = false;  // a Once clip passed its end: sampled there, then stopped

    // Queued copies.
    bool copy_ = false;
    bool inUse_ = false;    // a copy slot that holds a live copy
    bool pending_ = false;  // queued behind the others on its layer
    std::uint64_t queueOrder_ = 0;
};

}  // namespace dw
