#pragma once
// eat: the hold-to-eat button. Each press and each release flips the one `press` flag; while it
// is set the button's radial gauge fills by a fixed amount per frame, and a gauge filled past
// 0.7 ends the meal (the 24th frame from empty), flips `press` back and empties. A press let go
// early keeps its fill for the next one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Image;
}

class eat : public dw::Component {
public:
    /// Fill added per frame (not per second) while held.
    static constexpr float kFillPerFrame = 0.03f;
    /// A fill above this ends the meal.
    static constexpr float kFull = 0.7f;

    /// The eat button counts as held (one flag for the whole game).
    static bool press;
    /// The button's gauge, a radially filled image.
    dw::Ref<dw::Image> im;

    void update() override;
    void onPointerDown(const dw::PointerEvent& event) override;
    void onPointerUp(const dw::PointerEvent& event) override;
};
