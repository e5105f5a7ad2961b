/*
 * Flattens the canvases' object trees into one array in draw order, depth first, and answers
 * lookups and hit tests from it. Layout runs in canvas units on the way down, while the stored
 * rects are in screen pixels. Each build replaces the whole array, so indices and element pointers
 * from an earlier build must not be kept.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace dw {

void UiLayout::build(std::span<Canvas* const> canvases, Vec2 screenSize) {
    elements_.clear();
    for (Canvas* canvas : canvases) {
        float scale = canvas->scaleFactor(screenSize);
        // The canvas covers the screen: in canvas units, the screen divided by the scale.
        Rect units{0.0f, 0.0f, screenSize.x / scale, screenSize.y / scale};
        UiElement root;
        root.object = &canvas->object();
        root.canvas = canvas;
        root.rect = {0.0f, 0.0f, screenSize.x, screenSize.y};
        root.scale = scale;
        if (Graphic* g = root.object->getComponent<Graphic>(); g && g->isActiveAndEnabled())
            root.graphic = g;
        // Taken before the push, so it is the root's own position, which its children store as
        // `parent`.
        int index = static_cast<int>(elements_.size());
        elements_.push_back(root);
        for (Transform* child : root.object->transform().children()) {
            visit(child->object(), *canvas, index, units, scale);
        }
    }
}

void UiLayout::visit(SceneObject& object, Canvas& canvas, int parent, const Rect& parentUnits,
                     float scale) {
    // Returning here drops the whole subtree, as children are reached only through their parent.
    if (!object.activeInHierarchy() || object.isDestroying()) return;
    UiElement e;
    e.object = &object;
    e.canvas = &canvas;
    e.scale = scale;
    e.parent = parent;
    Rect units = parentUnits;  // an object without a RectTransform fills its parent
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (auto* rt = dynamic_cast<RectTransform*>(component)) {
            units = rt->rectIn(parentUnits);
        } else if (auto* g = dynamic_cast<Graphic*>(component);
                   g && !e.graphic && g->isActiveAndEnabled()) {
            // The first enabled graphic in component order wins; later ones are ignored.
            e.graphic = g;
        }
    }
    // Children still receive the unscaled `units`, so the scale is applied once per element. At
    // scale 2, a 100 x 50 rect at (10, 20) is stored as 200 x 100 at (20, 40).
    e.rect = {units.x * scale, units.y * scale, units.width * scale, units.height * scale};
    int index = static_cast<int>(elements_.size());
    elements_.push_back(e);
    for (Transform* child : object.transform().children())
        visit(child->object(), canvas, index, units, scale);
}

int UiLayout::indexOf(const SceneObject& object) const noexcept {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].object == &object) return static_cast<int>(i);
    }
    return -1;
}

const UiElement* UiLayout::find(const SceneObject& object) const noexcept {
    int i = indexOf(object);
    return i < 0 ? nullptr : &elements_[static_cast<std::size_t>(i)];
}

int UiLayout::raycast(Vec2 point) const noexcept {
    // Walks from the last drawn to the first; testing before the decrement keeps the unsigned
    // index from wrapping, also on an empty list.
    for (std::size_t i = elements_.size(); i-- > 0;) {
        const UiElement& e = elements_[i];
        // `raycastTarget` is read at query time, whereas the rect and the choice of graphic date
        // from the last build.
        if (e.graphic && e.graphic->raycastTarget && e.rect.contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace dw
