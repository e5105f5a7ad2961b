#pragma once
// Gui: what a component's onGui(Gui&) draws with. Each call records a command; the GUI pass
// draws the frame's commands over everything else once every onGui hook has run. Rects are
// pixels from the top-left of the screen and do not scale with it.
//
//   void HealthBarC::onGui(dw::Gui& gui) {
//       gui.drawTexture({20, 20, 310, 115}, maxHpBar);
//       gui.label({24, 86, 50, 50}, std::to_string(level), textStyle);
//   }

#include <memory>
#include <string_view>
#include <vector>

#include "engine/gui/GuiCommand.h"

namespace dw {

class Texture2D;

class Gui {
public:
    Gui() = default;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    /// Starts a frame: forgets the last frame's commands and takes the screen's size.
    void beginFrame(int screenWidth, int screenHeight);

    [[nodiscard]] int screenWidth() const noexcept { return screenWidth_; }
    [[nodiscard]] int screenHeight() const noexcept { return screenHeight_; }

    /// The texture stretched over the rect. A null texture is recorded and draws nothing.
    void drawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture);
    /// A text in the rect, drawn in the style; no background.
    void label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    /// A filled box with an optional text, centred unless the style says otherwise.
    void box(const Rect& rect, std::string_view text = {});
    void box(const Rect& rect, std::string_view text, const GuiStyle& style);

    /// The commands made until endFloating float together: before drawing, the GUI pass moves
    /// them up or down, as one, to the nearest place where they cover nothing else of the
    /// frame's GUI and none of the retained UI's texts (a damage number over the HUD).
    void beginFloating();
    void endFloating();

    /// This frame's commands so far, in the order they were made.
    [[nodiscard]] const std::vector<GuiCommand>& commands() const noexcept { return commands_; }
    /// The same, for the pass that places the floating ones.
    [[nodiscard]] std::vector<GuiCommand>& mutableCommands() noexcept { return commands_; }

private:
    GuiCommand& add(GuiCommandType type, const Rect& rect);

    std::vector<GuiCommand> commands_;
    int floatGroups_ = 0;
    int floating_ = 0;  // the group being recorded, 0 outside one
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace dw
