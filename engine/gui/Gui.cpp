/*
 * Records GUI calls as commands in call order and draws nothing itself. beginFrame empties the
 * list and restarts the group numbers; every command is stamped with the float group open at that
 * moment.
 */
#include "engine/gui/Gui.h"

namespace dw {

void Gui::beginFrame(int screenWidth, int screenHeight) {
    commands_.clear();
    floatGroups_ = 0;
    floating_ = 0;
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
}

GuiCommand& Gui::add(GuiCommandType type, const Rect& rect) {
    // The reference holds only until the next add, which may move the list, so callers fill it at
    // once.
    GuiCommand& c = commands_.emplace_back();
    c.type = type;
    c.rect = rect;
    c.floatGroup = floating_;
    return c;
}

void Gui::beginFloating() {
    // Numbers start at 1, as 0 means not floating.
    floating_ = ++floatGroups_;
}

void Gui::endFloating() {
    floating_ = 0;
}

void Gui::drawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture) {
    add(GuiCommandType::Texture, rect).texture = texture;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = add(GuiCommandType::Label, rect);
    c.text = text;
    c.style = style;
}

void Gui::box(const Rect& rect, std::string_view text) {
    GuiStyle centred;
    centred.alignment = TextAlignment::MiddleCenter;
    box(rect, text, centred);
}

void Gui::box(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = add(GuiCommandType::Box, rect);
    c.text = text;
    c.style = style;
}

}  // namespace dw
