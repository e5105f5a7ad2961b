#pragma once
// The mission scene's touch controls on a test screen: the stick bottom-left, the drag pad over
// the right half, and the buttons over the pad.

#include "engine/input/Input.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw::test {

class TouchTestScene : public UiTestScene {
public:
    // The stick's centre at the reference resolution.
    static constexpr Vec2 kStickCentre{170.0f, 550.0f};
    static constexpr Vec2 kJump{1160.0f, 620.0f};
    static constexpr Vec2 kFire1{1010.0f, 650.0f};

    TouchTestScene()
        : controls(element("TouchControls", {0, 0, 1280, 720})),
          stick(image("Stick", {40, 420, 260, 260}, &controls).addComponent<TouchStick>()),
          knob(*element("Knob", {100, 100, 60, 60}, &stick.object()).getComponent<RectTransform>()),
          pad(makePad()),
          jump(button("Jump", {1100, 560, 120, 120})),
          fire1(button("Fire1", {960, 600, 100, 100})) {
        stick.knob = &knob;
    }

    Input& input() { return runtime.service<Input>(); }

    SceneObject& controls;
    TouchStick& stick;
    RectTransform& knob;
    TouchPad& pad;
    TouchButton& jump;
    TouchButton& fire1;

private:
    TouchPad& makePad() {
        SceneObject& o = image("Pad", {0, 0, 0, 0}, &controls);
        auto* rt = o.getComponent<RectTransform>();
        rt->anchorMin = {0.5f, 0.0f};
        rt->anchorMax = {1.0f, 1.0f};
        rt->sizeDelta = Vec2{0.0f};
        o.getComponent<Image>()->color = {1.0f, 1.0f, 1.0f,
                                          0.0f};  // catches fingers, shows nothing
        return o.addComponent<TouchPad>();
    }
    TouchButton& button(const std::string& name, Rect r) {
        TouchButton& b = image(name, r, &controls).addComponent<TouchButton>();
        b.buttonName = name;
        return b;
    }
};

}  // namespace dw::test
