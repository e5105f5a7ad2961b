#pragma once
// UiLayout: the screen rects of every visible UI element, in draw order: canvases by sort
// order, and inside each canvas parents before children and siblings in order. Later elements
// draw over earlier ones, so a finger hits the last element under it. Inactive objects (and
// everything under them) are left out.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw2d/Rect.h"

namespace dw {

class Canvas;
class Graphic;
class SceneObject;

struct UiElement {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    /// The object's enabled graphic, if it has one.
    Graphic* graphic = nullptr;
    /// Screen pixels from the top-left.
    Rect rect;
    /// Screen pixels per canvas unit.
    float scale = 1.0f;
    /// Index of the parent's element; -1 for a canvas.
    int parent = -1;
};

class UiLayout {
public:
    /// Lays out the canvases, given in draw order, on a screen of this size.
    void build(std::span<Canvas* const> canvases, Vec2 screenSize);

    [[nodiscard]] const std::vector<UiElement>& elements() const noexcept { return elements_; }
    /// -1 when the object is not a visible UI element.
    [[nodiscard]] int indexOf(const SceneObject& object) const noexcept;
    [[nodiscard]] const UiElement* find(const SceneObject& object) const noexcept;
    /// The topmost element whose enabled raycast-target graphic contains the point; -1 if none.
    [[nodiscard]] int raycast(Vec2 point) const noexcept;

private:
    void visit(SceneObject& object, Canvas& canvas, int parent, const Rect& parentUnits,
               float scale);

    std::vector<UiElement> elements_;
};

}  // namespace dw
