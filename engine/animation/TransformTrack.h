#pragma once
// TransformTrack: the key frames an animation clip gives one transform, named by its path
// relative to the animated object ("" is the object itself, "Body/Tail" a grandchild).
// Position, rotation and scale are separate curves; a track animates only the ones with keys.
// Rotation keys are either Euler angles (degrees, blended component by component, so a key of
// 360 after a key of 0 is one full turn) or quaternions (shortest arc); one track holds one kind.

#include <string>
#include <vector>

#include "engine/animation/Keyframe.h"

namespace dw {

class TransformTrack {
public:
    explicit TransformTrack(std::string path) : path_(std::move(path)) {}

    [[nodiscard]] const std::string& path() const noexcept { return path_; }

    [[nodiscard]] Interpolation interpolation() const noexcept { return interpolation_; }
    TransformTrack& setInterpolation(Interpolation interpolation) noexcept {
        interpolation_ = interpolation;
        return *this;
    }

    // Keys are kept in time order; a key at the time of an existing one replaces it. Negative
    // or non-finite times and values are refused with a log line, as are quaternion keys on a
    // track with Euler keys and the other way round.
    TransformTrack& addPositionKey(float time, Vec3 position);
    TransformTrack& addEulerKey(float time, Vec3 degrees);
    TransformTrack& addRotationKey(float time, Quat rotation);
    TransformTrack& addScaleKey(float time, Vec3 scale);

    [[nodiscard]] bool hasPosition() const noexcept { return !position_.empty(); }
    [[nodiscard]] bool hasRotation() const noexcept {
        return !euler_.empty() || !rotation_.empty();
    }
    [[nodiscard]] bool hasScale() const noexcept { return !scale_.empty(); }

    // Values at a time of the clip (call only for curves that have keys).
    [[nodiscard]] Vec3 samplePosition(float time) const {
        return sampleKeys(position_, time, interpolation_);
    }
    [[nodiscard]] Quat sampleRotation(float time) const;
    [[nodiscard]] Vec3 sampleScale(float time) const {
        return sampleKeys(scale_, time, interpolation_);
    }

    [[nodiscard]] const std::vector<Keyframe<Vec3>>& positionKeys() const noexcept {
        return position_;
    }
    [[nodiscard]] const std::vector<Keyframe<Vec3>>& eulerKeys() const noexcept { return euler_; }
    [[nodiscard]] const std::vector<Keyframe<Quat>>& rotationKeys() const noexcept {
        return rotation_;
    }
    [[nodiscard]] const std::vector<Keyframe<Vec3>>& scaleKeys() const noexcept { return scale_; }
    /// Time of the latest key of any curve (0 without keys).
    [[nodiscard]] float lastKeyTime() const noexcept;

private:
    std::string path_;
    Interpolation interpolation_ = Interpolation::Linear;
    std::vector<Keyframe<Vec3>> position_;
    std::vector<Keyframe<Vec3>> euler_;
    std::vector<Keyframe<Quat>> rotation_;
    std::vector<Keyframe<Vec3>> scale_;
};

}  // namespace dw
