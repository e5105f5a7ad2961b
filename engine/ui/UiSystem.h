#pragma once
// UiSystem: the retained UI of one runtime. It keeps the enabled canvases, lays them out on
// the screen (on demand for the event system, and every frame before drawing), and among the
// renderer's overlays, after the 3D cameras, turns the visible graphics into a draw list (kept for
// tests and tools) and paints it into the frame's ImGui overlay. Headless runs do the same.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace dw {

class Canvas;
class Runtime;

class UiSystem final : public Service {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    /// Lays the UI out as the objects and the screen stand now.
    const UiLayout& refreshLayout();
    /// The layout as last made.
    [[nodiscard]] const UiLayout& layout() const noexcept { return layout_; }
    /// The last frame's draw records.
    [[nodiscard]] const UiDrawList& drawList() const noexcept { return drawList_; }
    [[nodiscard]] Vec2 screenSize() const;

    /// One frame of drawing: layout, button looks, draw list, painting. The canvases drawn
    /// over the GUI pass wait for renderOverGui.
    void render();
    void renderOverGui();

private:
    /// Paints the draw records [first, end).
    void paint(std::size_t first, std::size_t end);

    Runtime& runtime_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> drawOrder_;  // scratch, kept for its capacity
    UiLayout layout_;
    UiDrawList drawList_;
    std::size_t overGuiFirst_ = 0;  // draw records of the canvases over the GUI pass start here
    int overlay_ = 0;
    int overGuiOverlay_ = 0;
};

}  // namespace dw
