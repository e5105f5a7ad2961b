#pragma once
// Clips for the animation tests whose poses are easy to read back.

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace dw::test {

/// Moves `path` along x from 0 to `length` over the clip, so its x reads the sampled time.
inline std::shared_ptr<AnimationClip> rampClip(std::string name, std::string path, float length,
                                               WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, wrap);
    clip->track(path).addPositionKey(0.0f, {0, 0, 0}).addPositionKey(length, {length, 0, 0});
    return clip;
}

/// Holds `path` at x = `x` for the whole clip.
inline std::shared_ptr<AnimationClip> holdClip(std::string name, std::string path, float x,
                                               float length = 1.0f,
                                               WrapMode wrap = WrapMode::Loop) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, wrap);
    clip->track(path).addPositionKey(0.0f, {x, 0, 0});
    return clip;
}

}  // namespace dw::test
