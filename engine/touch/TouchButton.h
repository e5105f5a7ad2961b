#pragma once
// TouchButton: an on-screen button that holds a virtual button ("Fire1", "Jump", any name)
// while at least one finger is on it, so the game reads it as it reads a key. It may also hold
// a key (`key`, in the input layer's key numbering), for the moves the game reads from keys
// alone. Its graphic shows `pressedColor` while held.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerControl.h"

namespace dw {

class TouchButton : public PointerControl {
public:
    std::string buttonName = "Fire1";
    /// A key held with the button (0: none), e.g. 304 (left shift) for a sprint button.
    int key = 0;
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};

    [[nodiscard]] bool isHeld() const noexcept { return !fingers_.empty(); }

    void controlDown(const PointerEvent& event) override;
    void controlUp(const PointerEvent& event) override;
    void controlCancel() override;

private:
    void showHeld(bool held);

    std::vector<std::int64_t> fingers_;
    std::string held_;  // the name pressed, so a rename while held still releases it
    int heldKey_ = 0;   // likewise the key
};

}  // namespace dw
