#pragma once
// GuiPass: the immediate-mode GUI pass of one runtime. Every frame, among the renderer's overlays
// after the cameras and the retained UI, it hands a fresh Gui to the onGui hook of every active
// component, keeps the commands they recorded (tests read them) and draws them over everything
// else. Floating groups (Gui::beginFloating) are moved first, up or down as little as they can,
// off the area of every other command and of the rects kept clear this frame (the retained UI's
// texts); areas of more than a third of the screen (a backdrop) are not in their way.

#include <vector>

#include "engine/core/Service.h"
#include "engine/draw2d/Rect.h"
#include "engine/gui/Gui.h"

namespace dw {

class GuiPainter;
class Runtime;

class GuiPass final : public Service {
public:
    explicit GuiPass(Runtime& runtime);
    ~GuiPass() override;
    GuiPass(const GuiPass&) = delete;
    GuiPass& operator=(const GuiPass&) = delete;

    /// The commands of the last pass, in the order they were made.
    [[nodiscard]] const std::vector<GuiCommand>& lastFrame() const noexcept {
        return gui_.commands();
    }
    /// Runs one pass: every onGui hook, the floating groups moved, then the drawing.
    void run();

    /// An area the floating groups of this frame's pass keep off (the retained UI's texts, drawn
    /// before the pass, say where they are).
    void keepClear(const Rect& rect);

    /// Pixels a floating group is moved by per try, up or down.
    static constexpr float kFloatStep = 6.0f;

private:
    /// The area a command covers: a label's lines, a box, a texture that is set.
    [[nodiscard]] Rect coverage(const GuiPainter& painter, const GuiCommand& c) const;
    void placeFloating(const GuiPainter& painter);

    Runtime& runtime_;
    Gui gui_;
    std::vector<Rect> keepClear_;
    std::vector<Rect> taken_;  // scratch of placeFloating
    int overlay_ = 0;
};

}  // namespace dw
