#pragma once
// GuiVertex: one corner of 2D geometry the painter draws (radially filled images).

#include "engine/core/Math.h"

namespace dw {

struct GuiVertex {
    /// Pixels from the top-left of the screen.
    Vec2 position{0.0f};
    /// Texture coordinates, v down from the top of the texture.
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

}  // namespace dw
