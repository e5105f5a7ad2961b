/*
 * Registers Text's fields and records a non-empty text as one draw command, with its size in
 * pixels.
 */
#include "engine/ui/Text.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace dw {

DW_COMPONENT(Text) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field<Vec4>("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("outline", &Text::outline)
        .field<bool>("raycastTarget", &Text::raycastTarget);
}

void Text::addDrawCommands(UiDrawList& list, const UiElement& element) const {
    if (text.empty()) return;
    // Filled in place: the reference holds only while `commands` does not grow, and setText
    // touches just the string buffers.
    UiDrawCommand& c = list.commands.emplace_back();
    c.type = UiDrawType::Text;
    c.object = element.object;
    c.rect = element.rect;
    c.color = drawColor();
    list.setText(c, text);
    // Canvas units to pixels: size 14 at scale 1.5 gives 21.
    c.fontSize = static_cast<float>(fontSize) * element.scale;
    c.alignment = alignment;
    c.wrap = wrap;
    // The rim fades with the text.
    c.outline = Vec4(outline.x, outline.y, outline.z, outline.w * c.color.w);
}

}  // namespace dw
