#pragma once
// A small screen for UI tests: a runtime with one canvas at the reference resolution
// (1280 x 720, the headless screen), and helpers that place elements by their rect in canvas
// units from the canvas's top-left.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace dw::test {

class UiTestScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiTestScene()
        : canvasObject(makeCanvasObject()), canvas(*canvasObject.getComponent<Canvas>()) {}

    /// An empty element (RectTransform only) at `r` inside `parent` (the canvas by default).
    SceneObject& element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = runtime.createObject(name, &(parent ? *parent : canvasObject).transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = Vec2{0.0f};
        rt.pivot = Vec2{0.0f};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return o;
    }
    SceneObject& image(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = element(name, r, parent);
        o.addComponent<Image>();
        return o;
    }
    Button& button(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        return image(name, r, parent).addComponent<Button>();
    }
    /// A second canvas (a screen of its own).
    Canvas& addCanvas(const std::string& name, int sortOrder) {
        SceneObject& o = runtime.createObject(name);
        Canvas& c = o.addComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.step(kFrame);
    }
    /// A finger down and up at the point within one frame.
    void tap(Vec2 at, std::int64_t finger = 1) {
        events().fingerDown(finger, at);
        events().fingerUp(finger, at);
        step();
    }
    EventSystem& events() { return runtime.service<EventSystem>(); }
    UiSystem& ui() { return runtime.service<UiSystem>(); }
    void setScreen(int width, int height) { runtime.service<Screen>().setSize(width, height); }

    Runtime runtime;
    SceneObject& canvasObject;
    Canvas& canvas;

private:
    SceneObject& makeCanvasObject() {
        Log::setEcho(false);
        SceneObject& o = runtime.createObject("Canvas");
        o.addComponent<Canvas>();
        return o;
    }
};

}  // namespace dw::test
