#pragma once
// Time: the clocks of one runtime. Inside fixed-step hooks (and routines resumed by a fixed
// step) deltaTime reads the fixed step and time the fixed-step clock.
//
// Something that covers the whole game (a full-screen ad) holds it: while held no game time
// passes, whatever the time scale, and the time scale the game sets meanwhile is the one that
// applies once the last hold is released.

#include <cstdint>

namespace dw {

class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    [[nodiscard]] float time() const noexcept { return inFixedStep_ ? fixedTime_ : time_; }
    [[nodiscard]] float deltaTime() const noexcept {
        return inFixedStep_ ? fixedDeltaTime_ : deltaTime_;
    }
    [[nodiscard]] float unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    [[nodiscard]] float unscaledTime() const noexcept { return unscaledTime_; }
    [[nodiscard]] float fixedDeltaTime() const noexcept { return fixedDeltaTime_; }
    [[nodiscard]] float fixedTime() const noexcept { return fixedTime_; }
    [[nodiscard]] float timeScale() const noexcept { return timeScale_; }
    [[nodiscard]] std::int64_t frameCount() const noexcept { return frameCount_; }
    [[nodiscard]] double realtimeSinceStartup() const noexcept { return realtime_; }
    [[nodiscard]] bool inFixedStep() const noexcept { return inFixedStep_; }
    /// The frame clock, whatever step is running (used by waits and timers).
    [[nodiscard]] float frameTime() const noexcept { return time_; }

    /// Negative or non-finite values are refused with a log line; 0 halts game time.
    void setTimeScale(float scale);
    /// Values <= 0 or non-finite are refused with a log line.
    void setFixedDeltaTime(float step);

    /// Halts game time from the next frame on until every hold is released.
    void hold() noexcept { ++holds_; }
    /// Releases one hold (a release without a hold is ignored).
    void release() noexcept {
        if (holds_ > 0) --holds_;
    }
    [[nodiscard]] bool held() const noexcept { return holds_ > 0; }

private:
    friend class Runtime;
    float time_ = 0.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float unscaledTime_ = 0.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float fixedTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float accumulator_ = 0.0f;
    double realtime_ = 0.0;
    std::int64_t frameCount_ = 0;
    int holds_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace dw
