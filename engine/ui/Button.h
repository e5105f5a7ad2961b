#pragma once
// Button: a clickable UI element. A finger that goes down and comes up on it clicks it, which
// calls `onClick`. A button that is not interactable takes no pointer events at all (and
// blocks what lies under it); one whose component is disabled does not react either, and
// neither keeps nor loses listeners by it: they stay as their owner set them.
//
// Its look follows its state on its target graphic (the graphic on its own object unless
// set): colour tints (normal, pressed, not interactable) or swapped sprites.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ClickEvent.h"

namespace dw {

class Graphic;
class Sprite;

class Button : public Component {
public:
    enum class Transition : std::uint8_t { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    Ref<Graphic> targetGraphic;
    ClickEvent onClick;

    /// Enabled, on an active object, and interactable.
    [[nodiscard]] bool isInteractable() const noexcept {
        return interactable && isActiveAndEnabled();
    }
    /// A finger is down on it.
    [[nodiscard]] bool isPressed() const;
    /// Clicks it as a finger would (nothing when it is not interactable).
    void click();

    /// Shows the state on the target graphic (the UI calls it before drawing).
    void applyTransition();
    [[nodiscard]] Graphic* target() const;

    void onDisable() override;
};

}  // namespace dw
