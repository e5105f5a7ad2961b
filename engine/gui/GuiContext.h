#pragma once
// GuiContext: the Dear ImGui context of one runtime. Among the renderer's overlays (after the
// 3D cameras) it opens an ImGui frame before the retained UI and the GUI pass draw, and closes
// it after them (and after the debug inspector's windows), handing the frame's draw data to the
// render back end. Headless runs do the same with the null back end; nothing here needs a GPU.
//
// Everything the game draws in 2D goes into `overlay()`, ImGui's background list: it is drawn
// after the 3D cameras, over the whole scene, and under ImGui's own windows, so the inspector
// stays readable on top of the game's screens.

#include "engine/core/Math.h"
#include "engine/core/Service.h"

struct ImDrawData;
struct ImDrawList;
struct ImGuiContext;

namespace dw {

class Runtime;

class GuiContext final : public Service {
public:
    explicit GuiContext(Runtime& runtime);
    ~GuiContext() override;
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    /// The list the 2D game screens draw into this frame (opens a frame if none is open).
    [[nodiscard]] ImDrawList& overlay();
    /// The last closed frame's draw data; null before the first frame closes. Every texture id
    /// in it is a `Texture2D*` (the font atlas included).
    [[nodiscard]] const ImDrawData* drawData() const noexcept;
    /// Makes this runtime's context ImGui's current one (ImGui calls go to the current one).
    void makeCurrent() const;
    [[nodiscard]] ImGuiContext* imgui() const noexcept { return context_; }

    /// The mouse as the platform sees it, for ImGui's own windows (the inspector): pixels from
    /// the top-left, buttons 0 left, 1 right, 2 middle, wheel steps of this frame.
    void setMouse(Vec2 position, bool left, bool right, bool middle, float wheel);
    /// The mouse is over an ImGui window: the platform keeps those clicks from the game.
    [[nodiscard]] bool wantsMouse() const;

    void beginFrame();
    void endFrame();
    [[nodiscard]] bool inFrame() const noexcept { return inFrame_; }

private:
    Runtime& runtime_;
    ImGuiContext* context_ = nullptr;
    bool inFrame_ = false;
    bool hasDrawData_ = false;
    int beginOverlay_ = 0;
    int endOverlay_ = 0;
};

}  // namespace dw
