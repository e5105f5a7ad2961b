#pragma once
// Image: a UI picture, a sprite (or a whole texture) tinted by `color`. Simple images fill
// their rect; Filled images show `fillAmount` of a full turn as a radial fill from the middle
// of the `fillOrigin` edge (the top, clockwise, unless set otherwise), as gauges do. Without
// a sprite or texture an image is a plain block of its colour.

#include <cstdint>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/RadialFill.h"

namespace dw {

class Sprite;
class Texture2D;

class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple, Filled };

    std::shared_ptr<Sprite> sprite;
    /// Drawn whole when there is no sprite.
    std::shared_ptr<Texture2D> texture;
    Type type = Type::Simple;
    /// 0..1 of a full turn, for Filled images.
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;

    /// A sprite shown in place of `sprite` while set (a button's pressed or disabled look).
    void setOverrideSprite(std::shared_ptr<Sprite> s) { overrideSprite_ = std::move(s); }
    [[nodiscard]] const std::shared_ptr<Sprite>& overrideSprite() const noexcept {
        return overrideSprite_;
    }

    void addDrawCommands(UiDrawList& list, const UiElement& element) const override;

private:
    std::shared_ptr<Sprite> overrideSprite_;
};

}  // namespace dw
