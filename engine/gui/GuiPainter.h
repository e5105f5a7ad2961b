#pragma once
// GuiPainter: turns the 2D draw records (UI draw lists, GUI-pass commands) into Dear ImGui
// geometry on one ImGui draw list. Texture ids are `Texture2D*`; plain fills use the font
// atlas's white pixel, so one texture serves every untextured shape.

#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/draw2d/Rect.h"
#include "engine/draw2d/TextAlignment.h"
#include "engine/draw2d/Vertex2D.h"

struct ImDrawList;

namespace dw {

class GuiFonts;
class Texture2D;
struct GuiCommand;

class GuiPainter {
public:
    GuiPainter(ImDrawList& list, const GuiFonts& fonts) : list_(list), fonts_(fonts) {}

    void fill(const Rect& rect, Vec4 color);
    /// The uv rect (u0, v0, u1, v1) of the texture over the rect; a null texture fills.
    void image(const Rect& rect, const Texture2D* texture, Vec4 uv, Vec4 color);
    /// A triangle fan: the first vertex is the hub, each next pair a triangle with it.
    void fan(const Texture2D* texture, const Vertex2D* vertices, std::size_t count);
    /// Lines aligned one by one inside the rect; with `wrap`, broken at the rect's width; with an
    /// outline colour (alpha above 0), a rim round the glyphs.
    void text(const Rect& rect, std::string_view text, float pixelSize, Vec4 color,
              TextAlignment alignment, bool wrap, Vec4 outline = Vec4{0.0f});
    /// The area the text's lines take inside the rect (the rect's corner and no size for none).
    [[nodiscard]] Rect textBounds(const Rect& rect, std::string_view text, float pixelSize,
                                  TextAlignment alignment, bool wrap) const;
    void command(const GuiCommand& command);

private:
    ImDrawList& list_;
    const GuiFonts& fonts_;
};

}  // namespace dw
