#include "engine/gui/GuiContext.h"

#include <imgui.h>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiFonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace dw {
namespace {

// Restores the caller's current ImGui context on the way out: several runtimes may live side
// by side (tests), each with its own context.
class CurrentContextScope {
public:
    explicit CurrentContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContextScope() { ImGui::SetCurrentContext(previous_); }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

}  // namespace

GuiContext::GuiContext(Runtime& runtime) : runtime_(runtime) {
    context_ = ImGui::CreateContext(&GuiFonts::shared().atlas());
    CurrentContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    // The GL back end honours each command's vertex offset: big lists need no 16-bit care.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    Renderer& renderer = runtime.service<Renderer>();
    beginOverlay_ =
        renderer.addOverlay(overlay::kGuiFrameBegin, [this](FrameContext&) { beginFrame(); });
    endOverlay_ = renderer.addOverlay(overlay::kGuiFrameEnd, [this](FrameContext& frame) {
        endFrame();
        if (const ImDrawData* data = drawData()) frame.backend.drawImGui(*data);
    });
}

GuiContext::~GuiContext() {
    if (Renderer* renderer = runtime_.findService<Renderer>()) {
        renderer->removeOverlay(beginOverlay_);
        renderer->removeOverlay(endOverlay_);
    }
    if (inFrame_) {
        CurrentContextScope scope(context_);
        ImGui::EndFrame();
    }
    ImGui::DestroyContext(context_);
}

void GuiContext::makeCurrent() const {
    ImGui::SetCurrentContext(context_);
}

void GuiContext::beginFrame() {
    if (inFrame_) endFrame();
    makeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    const Screen& screen = runtime_.service<Screen>();
    io.DisplaySize =
        ImVec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    // ImGui's own windows (the inspector) keep their size in window points on a high-DPI screen.
    io.FontGlobalScale = screen.pixelScale();
    float dt = runtime_.time().unscaledDeltaTime();
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;  // ImGui refuses a zero frame time
    ImGui::NewFrame();
    inFrame_ = true;
}

void GuiContext::endFrame() {
    if (!inFrame_) return;
    makeCurrent();
    ImGui::Render();
    inFrame_ = false;
    hasDrawData_ = true;
    // The mouse wheel is a per-frame amount.
    ImGui::GetIO().MouseWheel = 0.0f;
}

ImDrawList& GuiContext::overlay() {
    if (!inFrame_) beginFrame();
    makeCurrent();
    return *ImGui::GetBackgroundDrawList();
}

const ImDrawData* GuiContext::drawData() const noexcept {
    if (!hasDrawData_) return nullptr;
    CurrentContextScope scope(context_);
    return ImGui::GetDrawData();
}

void GuiContext::setMouse(Vec2 position, bool left, bool right, bool middle, float wheel) {
    CurrentContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(position.x, position.y);
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    io.MouseDown[2] = middle;
    io.MouseWheel += wheel;
}

bool GuiContext::wantsMouse() const {
    CurrentContextScope scope(context_);
    return ImGui::GetIO().WantCaptureMouse;
}

}  // namespace dw
