#pragma once
// AnimationClip: a named resource with a length, a wrap mode and key-frame tracks for the
// animated object and its children. Clips are shared: every Animation or Animator that plays one
// keeps its own time and weight in a state and reads the clip only to sample it.
//
//   auto bite = std::make_shared<dw::AnimationClip>("bite", 0.4f, dw::WrapMode::Once);
//   bite->track("Head/Jaw").addEulerKey(0.0f, {0, 0, 0}).addEulerKey(0.2f, {35, 0, 0})
//                          .addEulerKey(0.4f, {0, 0, 0});
//   dw::Resources::add<dw::AnimationClip>("bite", bite);

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/animation/TransformTrack.h"

namespace dw {

/// What a state does when its time passes the end of the clip.
enum class WrapMode {
    Once,          // stops at the end (after showing the last frame)
    Loop,          // starts again from the beginning
    PingPong,      // plays backwards to the beginning, then forwards again
    ClampForever,  // holds the last frame and keeps playing
};

/// `time` (seconds, any value) as the time within a clip of `length` under the wrap mode.
[[nodiscard]] float wrapClipTime(float time, float length, WrapMode mode) noexcept;

class AnimationClip {
public:
    /// A length of 0 means "as long as the latest key".
    explicit AnimationClip(std::string name, float length = 0.0f,
                           WrapMode wrapMode = WrapMode::Once);
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }

    /// Seconds from the first to the last frame.
    [[nodiscard]] float length() const noexcept;
    /// 0 returns to "as long as the latest key"; negative or non-finite values are refused.
    void setLength(float seconds);

    /// The wrap mode new states of this clip start with.
    [[nodiscard]] WrapMode wrapMode() const noexcept { return wrapMode_; }
    void setWrapMode(WrapMode mode) noexcept { wrapMode_ = mode; }

    /// The track of `path`, made on first request. References stay valid for the clip's life.
    TransformTrack& track(std::string_view path);
    [[nodiscard]] const TransformTrack* findTrack(std::string_view path) const;
    [[nodiscard]] const std::deque<TransformTrack>& tracks() const noexcept { return tracks_; }

    /// Bumped whenever a track is added, so players know to bind the new path.
    [[nodiscard]] std::uint32_t revision() const noexcept { return revision_; }

private:
    std::string name_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::deque<TransformTrack> tracks_;
    std::uint32_t revision_ = 0;
};

}  // namespace dw
