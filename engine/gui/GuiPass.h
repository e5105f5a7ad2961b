#pragma once
// GuiPass: the immediate-mode GUI pass of one runtime. Every frame, among the renderer's overlays
// after the cameras and the retained UI, it hands a fresh Gui to the onGui hook of every active
// component, keeps the commands they recorded (tests read them) and draws them over everything
// else.

#include <vector>

#include "engine/core/Service.h"
#include "engine/gui/Gui.h"

namespace dw {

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
    /// Runs one pass: every onGui hook, then the drawing of what they recorded.
    void run();

private:
    Runtime& runtime_;
    Gui gui_;
    int overlay_ = 0;
};

}  // namespace dw
