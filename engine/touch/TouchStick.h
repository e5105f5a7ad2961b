#pragma once
// TouchStick: the on-screen stick. A finger that goes down on it steers until it comes up,
// wherever it moves: its offset from the stick's centre, over `radius`, gives "Horizontal"
// (right +) and "Vertical" (up +) in -1..1. Each axis has a dead zone: below it the axis reads
// exactly 0 (so pushing straight up leaves "Horizontal" at 0), above it the rest of the range
// is stretched back to 0..1. The "Horizontal" and "Vertical" buttons are held while their axis
// is off 0, as the keyboard's are, so double taps on the stick read like double taps on keys.
// It may also hold a key while it is pushed left (`leftKey`) or right (`rightKey`), in the input
// layer's key numbering, for the moves the game reads from keys alone (a ship's rudder).

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerControl.h"

namespace dw {

class RectTransform;

class TouchStick : public PointerControl {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Canvas units from the centre to full deflection.
    float radius = 100.0f;
    /// Fraction of full deflection each axis ignores.
    float deadZone = 0.15f;
    /// Keys held while "Horizontal" is below / above 0 (0: none), e.g. 276 and 275 (the arrows).
    int leftKey = 0;
    int rightKey = 0;
    /// Optional thumb picture, moved with the finger (within the radius).
    Ref<RectTransform> knob;

    /// x right, y up, each -1..1 after the dead zone.
    [[nodiscard]] Vec2 value() const noexcept { return value_; }
    [[nodiscard]] bool isHeld() const noexcept { return held_; }

    void controlDown(const PointerEvent& event) override;
    void controlMove(const PointerEvent& event) override;
    void controlUp(const PointerEvent& event) override;
    void controlCancel() override;

private:
    void steer(Vec2 position);
    void setValue(Vec2 value);

    std::int64_t finger_ = 0;
    bool held_ = false;
    Vec2 centre_{0.0f};
    float pixelsPerUnit_ = 1.0f;
    Vec2 value_{0.0f};
    Vec2 knobRest_{0.0f};
    /// Holds `wanted` (0: no key) in place of the key held so far.
    void holdKey(int wanted);
    bool holdingHorizontal_ = false;
    bool holdingVertical_ = false;
    int heldKey_ = 0;  // the key held now, so a change of the fields while held still lets go
};

}  // namespace dw
