#pragma once
// GuiCommand: one thing the GUI pass was asked to draw this frame, kept as a record so tests
// and tools can read the frame back before (or without) any drawing.

#include <memory>
#include <string>

#include "engine/draw2d/Rect.h"
#include "engine/gui/GuiStyle.h"

namespace dw {

class Texture2D;

enum class GuiCommandType : std::uint8_t { Texture, Label, Box };

struct GuiCommand {
    GuiCommandType type = GuiCommandType::Label;
    /// Pixels from the top-left of the screen.
    Rect rect;
    /// Texture commands; may be null (a texture the scene left unset draws nothing).
    std::shared_ptr<Texture2D> texture;
    /// Label and box commands.
    std::string text;
    GuiStyle style;
    /// Above 0: the command floats with the others of its group (Gui::beginFloating), moved by
    /// the GUI pass off what the frame's other commands and the retained UI's texts cover.
    int floatGroup = 0;
};

}  // namespace dw
