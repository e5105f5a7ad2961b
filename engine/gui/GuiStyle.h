#pragma once
// GuiStyle: how a GUI-pass label or box draws its text. Scene files set it as a record:
//   "textStyle": {"fontSize": 20, "color": [1, 1, 1], "alignment": "MiddleCenter"}

#include "engine/core/Math.h"
#include "engine/draw2d/TextAlignment.h"

namespace dw {

struct GuiStyle {
    static constexpr int kDefaultFontSize = 14;

    /// Pixels; 0 or less draws at kDefaultFontSize.
    int fontSize = 0;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Breaks lines at the rect's width; otherwise a line runs on past it.
    bool wordWrap = false;
    /// Fill behind a box (labels draw no background).
    Vec4 background{0.0f, 0.0f, 0.0f, 0.5f};
    /// A rim round every glyph, so the text reads over anything (alpha 0: none).
    Vec4 outline{0.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] float pixelSize() const noexcept {
        return static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize);
    }
};

}  // namespace dw
