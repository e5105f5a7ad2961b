#pragma once
// RectTransform: where a UI element sits in its parent's rectangle. The object's Transform
// keeps the hierarchy; this component gives the 2D layout. Like every screen-space point of
// the engine, fractions and offsets run from the top-left, y down: anchor (0, 0) is the
// parent's top-left corner, (1, 1) its bottom-right, and a positive anchoredPosition.y moves
// the element down. Offsets and sizes are canvas units (pixels of the reference resolution).
//
// The element's rect: the anchors pick a sub-rect of the parent (a point when min == max);
// sizeDelta is what the element adds to that sub-rect's size; the pivot (fractions of the
// element) sits at the anchors' pivot point moved by anchoredPosition.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw2d/Rect.h"

namespace dw {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// The element's rect inside `parent` (both in the same units).
    [[nodiscard]] Rect rectIn(const Rect& parent) const noexcept;
    /// Makes the element fill its parent exactly.
    void stretchToParent() noexcept;
};

}  // namespace dw
