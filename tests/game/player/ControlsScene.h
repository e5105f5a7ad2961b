#pragma once
// The creature of the player's tests with on-screen buttons: a canvas at the reference
// resolution, buttons placed apart along its top, pressed and let go by a finger at their centre
// as the game's fingers and scripted pointers do.

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/player/PlayerScene.h"

namespace playertest {

class ControlsScene : public PlayerScene {
protected:
    /// A button carrying the component T, on the canvas (made with the first button).
    template <class T>
    T& onScreenButton(const std::string& name) {
        if (!canvas) {
            canvas = &rt.createObject("TouchControls");
            canvas->addComponent<dw::Canvas>();
        }
        dw::SceneObject& o = rt.createObject(name, &canvas->transform());
        auto& rect = o.addComponent<dw::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = dw::Vec2{0.0f};
        rect.anchoredPosition = {20.0f + 120.0f * static_cast<float>(buttons++), 20.0f};
        rect.sizeDelta = {100.0f, 100.0f};
        o.addComponent<dw::Image>();
        return o.addComponent<T>();
    }
    void pressOn(dw::Component& button) {
        dw::UiActionResult r = rt.service<dw::EventSystem>().pointerDownObject(button.object());
        EXPECT_TRUE(r) << button.object().name() << ": " << r.reason;
    }
    void releaseOn(dw::Component& button) {
        dw::UiActionResult r = rt.service<dw::EventSystem>().pointerUpObject(button.object());
        EXPECT_TRUE(r) << button.object().name() << ": " << r.reason;
    }
    /// Puts the creature at a local height with its motor off, so only the buttons move it.
    void holdAt(float height) {
        motor->setEnabled(false);
        player->transform().setLocalPosition({0.0f, height, 0.0f});
    }
    [[nodiscard]] float height() const { return player->transform().localPosition().y; }

    dw::SceneObject* canvas = nullptr;
    int buttons = 0;
};

}  // namespace playertest
