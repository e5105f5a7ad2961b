#pragma once
// CameraShake: a short shake of the camera it sits on (a kill): the camera is moved off its place
// across its view, less each moment, for a few tenths of a second of real time. It sits after
// whatever places the camera in the frame (the orbit camera), so it shakes the place that frame
// gave; when nothing placed the camera since its last shake (a paused game), it shakes round its
// unshaken place rather than wander off. The shake follows fixed waves, not the game's random
// numbers.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraShake : public dw::Component {
public:
    /// Shakes by up to `amplitude` metres for `seconds` of real time (a stronger shake wins).
    void shake(float amplitude, float seconds);
    [[nodiscard]] bool isShaking() const noexcept { return left_ > 0.0f; }
    /// How far the camera is off its place now.
    [[nodiscard]] dw::Vec3 offset() const noexcept { return applied_; }

    void lateUpdate() override;

private:
    float amplitude_ = 0.0f;
    float duration_ = 0.0f;
    float left_ = 0.0f;
    float clock_ = 0.0f;
    dw::Vec3 applied_{0.0f};
    dw::Vec3 shakenAt_{0.0f};  // where it put the camera last
};
