#pragma once
// Vertex2D: one corner of 2D geometry in screen pixels: the UI makes it (radially filled
// images), the GUI painter draws it.

#include "engine/core/Math.h"

namespace dw {

struct Vertex2D {
    /// Pixels from the top-left of the screen.
    Vec2 position{0.0f};
    /// Texture coordinates, v down from the top of the texture.
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

}  // namespace dw
