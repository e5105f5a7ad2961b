#pragma once
// TouchPad: the drag pad (the right half of the screen in the mission scene). A finger dragged
// on it turns the camera as the mouse does: its motion in a frame, in canvas units times
// `sensitivity`, feeds "Mouse X" (right +) and "Mouse Y" (up +) for that frame, and the
// "Mouse X" button is held from the finger's down to its up. The pad needs a raycast-target
// graphic on its object to catch fingers (an image with a clear colour will do).

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/PointerControl.h"

namespace dw {

class TouchPad : public PointerControl {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    std::string holdButton = "Mouse X";
    /// Axis units per canvas unit of finger motion within one frame (values past 1 are cut).
    float sensitivity = 0.05f;

    [[nodiscard]] bool isHeld() const noexcept { return held_; }
    /// The axes fed this frame.
    [[nodiscard]] Vec2 value() const noexcept { return value_; }

    void controlDown(const PointerEvent& event) override;
    void controlMove(const PointerEvent& event) override;
    void controlUp(const PointerEvent& event) override;
    void controlFrame() override;
    void controlCancel() override;

private:
    void feed(Vec2 value);

    std::int64_t finger_ = 0;
    bool held_ = false;
    float pixelsPerUnit_ = 1.0f;
    Vec2 motion_{0.0f};  // canvas units since the last frame, y down
    Vec2 value_{0.0f};
};

}  // namespace dw
