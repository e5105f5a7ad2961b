/*
 * Turns 2D draw records into ImGui vertices and indices on the list the painter was built with. A
 * GUI command is sorted by its kind into an image, a fill or a text, while fans arrive as
 * ready-made vertices. Text passes through two helpers: one splits the string into lines, the
 * other counts them, aligns the block and places each line. Drawing and measuring both use that
 * same path with their own callback, so the measured area matches where the lines are drawn.
 * Geometry is appended in call order, so a later call draws over an earlier one.
 */
#include "engine/gui/GuiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/gui/GuiCommand.h"
#include "engine/gui/GuiFonts.h"
#include "engine/render/Texture2D.h"

namespace dw {
namespace {

ImU32 toImColor(Vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(clamp01(c.x), clamp01(c.y), clamp01(c.z), clamp01(c.w)));
}

// The id is the texture's own address, so the texture has to stay alive until the draw data that
// holds it has been rendered. The const is cast away only because ImGui's id type is a plain
// mutable pointer.
ImTextureID textureId(const Texture2D* texture) {
    return static_cast<ImTextureID>(const_cast<Texture2D*>(texture));
}

// Calls `line(begin, end)` for each line of the text: at every '\n' and, with a wrap width
// above 0, wherever the font says a word no longer fits.
template <class Fn>
void forEachLine(const ImFont& font, float pixelSize, const char* text, const char* end,
                 float wrapWidth, Fn&& line) {
    // The wrap function measures in raster pixels times this scale: 20 pixel text drawn from the
    // 32 pixel raster gives 0.625.
    float scale = pixelSize / font.FontSize;
    const char* s = text;
    // A newline ends a line and does not start one: "a\n" gives one line, while "a\n\nb" gives
    // three with an empty one between.
    while (s < end) {
        const char* eol =
            static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        if (!eol) eol = end;
        const char* cut = eol;
        if (wrapWidth > 0.0f) {
            cut = font.CalcWordWrapPositionA(scale, s, eol, wrapWidth);
            if (cut <= s) cut = s + 1;  // a single glyph wider than the rect still advances
            // On an empty line the forced step above would pass the newline, so the cut is pulled
            // back to the line's end.
            if (cut > eol) cut = eol;
        }
        line(s, cut);
        if (cut == eol) {
            s = eol + 1;
        } else {
            s = cut;
            while (s < eol && *s == ' ') ++s;  // a wrapped line starts at its next word
        }
    }
}

}  // namespace

void GuiPainter::fill(const Rect& rect, Vec4 color) {
    if (!rect.isFinite() || color.w <= 0.0f) return;
    list_.AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.xMax(), rect.yMax()), toImColor(color));
}

void GuiPainter::image(const Rect& rect, const Texture2D* texture, Vec4 uv, Vec4 color) {
    if (!texture) return fill(rect, color);
    if (!rect.isFinite() || color.w <= 0.0f) return;
    list_.AddImage(textureId(texture), ImVec2(rect.x, rect.y), ImVec2(rect.xMax(), rect.yMax()),
                   ImVec2(uv.x, uv.y), ImVec2(uv.z, uv.w), toImColor(color));
}

// Fewer than three vertices make no triangle and draw nothing. Five vertices make three triangles
// with nine indices: (0,1,2), (0,2,3) and (0,3,4), counted from the base.
void GuiPainter::fan(const Texture2D* texture, const Vertex2D* vertices, std::size_t count) {
    if (count < 3) return;
    const ImFontAtlas& atlas = fonts_.atlas();
    list_.PushTextureID(texture ? textureId(texture) : atlas.TexID);
    int triangles = static_cast<int>(count) - 2;
    // The reserved counts must match exactly what the two loops below write.
    list_.PrimReserve(triangles * 3, static_cast<int>(count));
    // Read after the reserve, which may start a new vertex range and reset the index, and before
    // the vertex writes, which advance it.
    auto base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex2D& v = vertices[i];
        ImVec2 uv = texture ? ImVec2(v.uv.x, v.uv.y) : atlas.TexUvWhitePixel;
        list_.PrimWriteVtx(ImVec2(v.position.x, v.position.y), uv, toImColor(v.color));
    }
    for (int t = 0; t < triangles; ++t) {
        list_.PrimWriteIdx(base);
        list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + t + 1));
        list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + t + 2));
    }
    list_.PopTextureID();
}

namespace {

// Places the lines of a text inside the rect as they are drawn: `line(x, y, width, begin, end)`
// for each, from the top, whole pixels.
template <class Fn>
void layOut(const ImFont& font, const Rect& rect, std::string_view text, float pixelSize,
            TextAlignment alignment, bool wrap, Fn&& line) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // At least one pixel, because forEachLine takes a width of 0 as no wrapping at all.
    float wrapWidth = wrap ? std::max(rect.width, 1.0f) : 0.0f;

    // The first pass only counts the lines, since centring or bottom alignment needs the block's
    // height before the first line can be placed. Three lines of 20 pixels in a rect 100 high
    // start 20 down when centred and 40 down at the bottom. A block taller than the rect gets a
    // negative offset and sticks out above it.
    int lines = 0;
    forEachLine(font, pixelSize, begin, end, wrapWidth, [&](const char*, const char*) { ++lines; });
    float blockHeight = static_cast<float>(lines) * pixelSize;
    float y = rect.y;
    if (verticalPart(alignment) == 1)
        y += (rect.height - blockHeight) * 0.5f;
    else if (verticalPart(alignment) == 2)
        y += rect.height - blockHeight;

    int horizontal = horizontalPart(alignment);
    forEachLine(font, pixelSize, begin, end, wrapWidth, [&](const char* s, const char* e) {
        float width = font.CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, s, e).x;
        float x = rect.x;
        if (horizontal != 0)
            x += horizontal == 1 ? (rect.width - width) * 0.5f : rect.width - width;
        // Whole pixels keep the glyphs sharp.
        line(std::round(x), std::round(y), width, s, e);
        // The running y stays unrounded, so fractions do not add up: at size 14.4 the lines land
        // at 0, 14 and 29.
        y += pixelSize;
    });
}

}  // namespace

void GuiPainter::text(const Rect& rect, std::string_view text, float pixelSize, Vec4 color,
                      TextAlignment alignment, bool wrap, Vec4 outline) {
    // Written as a negated comparison so that a NaN size is rejected too. A text colour with no
    // alpha also drops the outline.
    if (text.empty() || !rect.isFinite() || !(pixelSize > 0.0f) || color.w <= 0.0f) return;
    ImFont& font = *fonts_.fontFor(pixelSize);
    const ImU32 col = toImColor(color);
    const ImU32 rim = toImColor(outline);
    // The rim is the text drawn round its place, a pixel and a half out for every 20 of size.
    const float r = std::max(1.0f, std::round(pixelSize / 14.0f));
    const ImVec2 around[] = {{-r, -r}, {0, -r}, {r, -r}, {-r, 0}, {r, 0}, {-r, r}, {0, r}, {r, r}};
    layOut(font, rect, text, pixelSize, alignment, wrap,
           [&](float x, float y, float, const char* s, const char* e) {
               // The eight rim copies go in before the line itself so that the glyphs end up on
               // top; an outlined line therefore costs nine text draws.
               if (outline.w > 0.0f) {
                   for (const ImVec2& d : around)
                       list_.AddText(&font, pixelSize, ImVec2(x + d.x, y + d.y), rim, s, e);
               }
               list_.AddText(&font, pixelSize, ImVec2(x, y), col, s, e);
           });
}

// Counts one pixelSize of height per line and leaves the outline out, so a rim reaches slightly
// beyond the returned area.
Rect GuiPainter::textBounds(const Rect& rect, std::string_view text, float pixelSize,
                            TextAlignment alignment, bool wrap) const {
    if (text.empty() || !rect.isFinite() || !(pixelSize > 0.0f)) return {rect.x, rect.y, 0, 0};
    const ImFont& font = *fonts_.fontFor(pixelSize);
    bool any = false;
    Rect bounds;
    layOut(font, rect, text, pixelSize, alignment, wrap,
           [&](float x, float y, float width, const char*, const char*) {
               const Rect line{x, y, width, pixelSize};
               // The first line replaces the default Rect; uniting with that one would let its own
               // position count in the result.
               bounds = any ? bounds.united(line) : line;
               any = true;
           });
    return bounds;
}

void GuiPainter::command(const GuiCommand& c) {
    switch (c.type) {
        case GuiCommandType::Texture:
            // The check matters because image() fills the rect with the colour when the texture is
            // null, which here would show a white block.
            if (c.texture) image(c.rect, c.texture.get(), {0.0f, 0.0f, 1.0f, 1.0f}, Vec4{1.0f});
            break;
        case GuiCommandType::Label:
            text(c.rect, c.text, c.style.pixelSize(), c.style.color, c.style.alignment,
                 c.style.wordWrap, c.style.outline);
            break;
        case GuiCommandType::Box:
            // The background goes first so that the text lies over it.
            fill(c.rect, c.style.background);
            text(c.rect, c.text, c.style.pixelSize(), c.style.color, c.style.alignment,
                 c.style.wordWrap, c.style.outline);
            break;
    }
}

}  // namespace dw
