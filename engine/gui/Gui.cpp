#include "engine/gui/Gui.h"

namespace dw {

void Gui::beginFrame(int screenWidth, int screenHeight) {
    commands_.clear();
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
}

void Gui::drawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture) {
    GuiCommand& c = commands_.emplace_back();
    c.type = GuiCommandType::Texture;
    c.rect = rect;
    c.texture = texture;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = commands_.emplace_back();
    c.type = GuiCommandType::Label;
    c.rect = rect;
    c.text = text;
    c.style = style;
}

void Gui::box(const Rect& rect, std::string_view text) {
    GuiStyle centred;
    centred.alignment = TextAlignment::MiddleCenter;
    box(rect, text, centred);
}

void Gui::box(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = commands_.emplace_back();
    c.type = GuiCommandType::Box;
    c.rect = rect;
    c.text = text;
    c.style = style;
}

}  // namespace dw
