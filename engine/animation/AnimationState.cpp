/*
 * Sets up a clip's playback state and turns its running time into normalized and wrapped times.
 */
#include "engine/animation/AnimationState.h"

namespace dw {

// wrapMode is declared before clip_, so it reads clip before the move empties it.
AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : wrapMode(clip ? clip->wrapMode() : WrapMode::Once),
      name_(std::move(name)),
      clip_(std::move(clip)) {}

float AnimationState::normalizedTime() const noexcept {
    float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

float AnimationState::sampleTime() const noexcept {
    return wrapClipTime(time, length(), wrapMode);
}

}  // namespace dw
