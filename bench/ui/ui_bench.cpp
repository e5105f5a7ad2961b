// The cost of the retained UI and the GUI pass for a mission-like screen of 60 UI elements
// (touch controls, buttons with labels, gauges, texts) and a status panel in the GUI pass.
// Target: at most 0.2 ms of CPU per frame for the UI and the GUI pass together.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Texture2D.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace dw {
namespace {

// The player's status panel, drawn in the GUI pass as the game's bars do.
struct StatusPanel : Component {
    std::shared_ptr<Texture2D> frame = std::make_shared<Texture2D>("frame", 8, 8);
    std::shared_ptr<Texture2D> bar = std::make_shared<Texture2D>("bar", 8, 8);
    GuiStyle style;
    void onGui(Gui& gui) override {
        gui.drawTexture({20, 20, 310, 115}, frame);
        gui.drawTexture({152, 48, 136, 19}, bar);
        gui.drawTexture({152, 71, 100, 19}, bar);
        gui.drawTexture({152, 94, 80, 8}, bar);
        gui.label({24, 86, 50, 50}, "7", style);
        gui.label({152, 48, 160, 19}, "85/100", style);
        gui.label({152, 71, 160, 19}, "37/50", style);
        float w = static_cast<float>(gui.screenWidth() / 2);
        float h = static_cast<float>(gui.screenHeight());
        gui.drawTexture({w - 150, h - 120, 240, 10}, bar);
        gui.drawTexture({w - 153, h - 123, 306, 16}, frame);
    }
};

class MissionScreen {
public:
    MissionScreen() {
        Log::setEcho(false);
        runtime.service<GuiPass>();
        SceneObject& canvasObject = runtime.createObject("Canvas");
        canvasObject.addComponent<Canvas>();
        canvas = &canvasObject;
        runtime.createObject("Status").addComponent<StatusPanel>();
        auto sprite = std::make_shared<Texture2D>("ui", 64, 64);

        SceneObject& controls = element("TouchControls", {0, 0, 1280, 720}, canvas);
        SceneObject& stick = image("Stick", {40, 420, 260, 260}, &controls, sprite);
        stick.addComponent<TouchStick>();
        image("Knob", {100, 100, 60, 60}, &stick, sprite);
        image("Pad", {640, 0, 640, 720}, &controls, nullptr).addComponent<TouchPad>();
        const char* names[] = {"Fire1", "Fire2", "Fire3", "Jump"};
        for (int i = 0; i < 4; ++i) {
            image(names[i],
                  {960.0f + 75.0f * static_cast<float>(i % 2),
                   480.0f + 110.0f * static_cast<float>(i / 2), 100, 100},
                  &controls, sprite)
                .addComponent<TouchButton>()
                .buttonName = names[i];
        }
        for (int i = 0; i < 3; ++i) element("Panel" + std::to_string(i), {0, 0, 1280, 720}, canvas);
        // Ten buttons with a label each.
        for (int i = 0; i < 10; ++i) {
            SceneObject& b =
                image("Button" + std::to_string(i),
                      {20.0f + 120.0f * static_cast<float>(i), 150, 110, 50}, canvas, sprite);
            b.addComponent<Button>();
            text("Label", {5, 5, 100, 40}, &b, "Button " + std::to_string(i));
        }
        // Fifteen pictures, five of them radial gauges.
        for (int i = 0; i < 15; ++i) {
            SceneObject& o =
                image("Picture" + std::to_string(i),
                      {20.0f + 80.0f * static_cast<float>(i), 250, 64, 64}, canvas, sprite);
            if (i < 5) {
                auto* im = o.getComponent<Image>();
                im->type = Image::Type::Filled;
                im->fillAmount = 0.1f + 0.17f * static_cast<float>(i);
            }
        }
        // Fifteen texts: scores, the clock, a mission description.
        for (int i = 0; i < 14; ++i) {
            text("Text" + std::to_string(i), {20.0f + 85.0f * static_cast<float>(i), 340, 80, 30},
                 canvas, "Score " + std::to_string(1000 + i * 300));
        }
        text("Mission", {300, 30, 680, 80}, canvas,
             "Mission 2: swallow two humans on the shore before the clock runs out. Mind the "
             "ships.");
        runtime.step(1.0f / 60.0f);
    }

    SceneObject& element(const std::string& name, Rect r, SceneObject* parent) {
        SceneObject& o = runtime.createObject(name, &parent->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0.0f};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return o;
    }
    SceneObject& image(const std::string& name, Rect r, SceneObject* parent,
                       std::shared_ptr<Texture2D> texture) {
        SceneObject& o = element(name, r, parent);
        o.addComponent<Image>().texture = std::move(texture);
        return o;
    }
    SceneObject& text(const std::string& name, Rect r, SceneObject* parent, std::string s) {
        SceneObject& o = element(name, r, parent);
        auto& t = o.addComponent<Text>();
        t.text = std::move(s);
        t.fontSize = 18;
        t.alignment = TextAlignment::MiddleCenter;
        return o;
    }

    Runtime runtime;
    SceneObject* canvas = nullptr;
};

// What the UI and the GUI pass do in one frame, inside the frame's ImGui frame.
void BM_UiAndGuiPass(benchmark::State& state) {
    MissionScreen screen;
    auto& context = screen.runtime.service<GuiContext>();
    auto& ui = screen.runtime.service<UiSystem>();
    auto& gui = screen.runtime.service<GuiPass>();
    state.counters["elements"] =
        static_cast<double>(ui.refreshLayout().elements().size() - 1);  // not the canvas
    for (auto _ : state) {
        context.beginFrame();
        ui.render();
        gui.run();
        context.endFrame();
        benchmark::DoNotOptimize(context.drawData());
    }
    state.counters["draws"] =
        static_cast<double>(ui.drawList().commands.size() + gui.lastFrame().size());
}
BENCHMARK(BM_UiAndGuiPass)->Unit(benchmark::kMicrosecond);

// A finger down and up on a button every frame: routing and delivery.
void BM_PointerRouting(benchmark::State& state) {
    MissionScreen screen;
    auto& events = screen.runtime.service<EventSystem>();
    for (auto _ : state) {
        events.fingerDown(1, {75, 175});
        events.fingerUp(1, {75, 175});
        events.route();
        events.deliver();
    }
}
BENCHMARK(BM_PointerRouting)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the screen, for scale (the runtime, the null renderer, the UI).
void BM_WholeFrame(benchmark::State& state) {
    MissionScreen screen;
    for (auto _ : state) screen.runtime.step(1.0f / 60.0f);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dw
