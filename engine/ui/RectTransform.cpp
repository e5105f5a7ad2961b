/*
 * Registers the layout fields and computes an element's rect from its parent's.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/ComponentRegistry.h"

namespace dw {

DW_COMPONENT(RectTransform) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::rectIn(const Rect& parent) const noexcept {
    Vec2 lo = parent.min() + anchorMin * parent.size();
    Vec2 hi = parent.min() + anchorMax * parent.size();
    Vec2 size = (hi - lo) + sizeDelta;
    // The defaults in an 800 x 600 parent at the origin: lo and hi are both (400, 300), size is
    // (100, 100), pivotAt is (400, 300), and the top-left lands at (350, 250).
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    Vec2 topLeft = pivotAt - size * pivot;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::stretchToParent() noexcept {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

}  // namespace dw
