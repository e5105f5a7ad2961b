/*
 * Maps any play time into a clip's length by wrap mode, and keeps a clip's tracks by path with a
 * length that is either set or taken from its latest key.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace dw {

float wrapClipTime(float time, float length, WrapMode mode) noexcept {
    // Also catches a NaN length and keeps fmod away from a divisor of 0.
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, length);
            // fmod keeps the sign of time: -0.5 s in a 2 s loop gives -0.5, which becomes 1.5.
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            // The second half runs back: in a 2 s clip, 3 s shows the frame at 4 - 3 = 1 s.
            return t > length ? 2.0f * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, length);
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {
    setLength(length);
}

float AnimationClip::length() const noexcept {
    if (length_ > 0.0f) return length_;
    float last = 0.0f;
    for (const TransformTrack& t : tracks_) last = std::max(last, t.lastKeyTime());
    return last;
}

void AnimationClip::setLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::error("Animation clip \"{}\": length {} refused", name_, seconds);
        return;
    }
    length_ = seconds;
}

TransformTrack& AnimationClip::track(std::string_view path) {
    for (TransformTrack& t : tracks_) {
        if (t.path() == path) return t;
    }
    ++revision_;
    return tracks_.emplace_back(std::string(path));
}

const TransformTrack* AnimationClip::findTrack(std::string_view path) const {
    for (const TransformTrack& t : tracks_) {
        if (t.path() == path) return &t;
    }
    return nullptr;
}

}  // namespace dw
