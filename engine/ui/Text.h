#pragma once
// Text: a UI text in DejaVu Sans. `fontSize` is in canvas units, so texts scale with their
// canvas; lines break at the rect's width unless `wrap` is off, and the block sits in its rect
// by `alignment`, with a rim of `outline` when it has one. Text past the rect's bottom still shows
// (it is not clipped).

#include <string>

#include "engine/draw2d/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace dw {

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    /// A rim round the glyphs in this colour, so the text reads over any ground; none while its
    /// alpha is 0.
    Vec4 outline{0.0f};

    void addDrawCommands(UiDrawList& list, const UiElement& element) const override;
};

}  // namespace dw
