/*
 * Puts a message on an object that survives scene loads and draws it on each GUI pass until its
 * time has run out, when the object destroys itself. The start time is read from the real-time
 * clock, as is each later comparison.
 */
#include "app/automation/SceneLoadNotice.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiStyle.h"

namespace dw {

void SceneLoadNotice::show(Runtime& runtime) {
    SceneObject& notice = runtime.createObject("SceneLoadNotice");
    notice.addComponent<SceneLoadNotice>();
    runtime.keepAcrossLoads(notice);
}

void SceneLoadNotice::start() {
    shownAt_ = runtime().time().realtimeSinceStartup();
}

void SceneLoadNotice::onGui(Gui& gui) {
    if (runtime().time().realtimeSinceStartup() - shownAt_ > kSeconds) {
        runtime().destroy(object());
        return;
    }
    GuiStyle style;
    style.fontSize = 24;
    style.alignment = TextAlignment::MiddleCenter;
    style.wordWrap = true;
    style.background = {0.55f, 0.12f, 0.12f, 1.0f};
    // A 1280-pixel screen gives a box 720 wide at x = 280; a 600-pixel one narrows it to 560,
    // leaving 20 on each side.
    const float width = std::min(720.0f, static_cast<float>(gui.screenWidth()) - 40.0f);
    const float height = 90.0f;
    gui.box({(static_cast<float>(gui.screenWidth()) - width) / 2.0f,
             static_cast<float>(gui.screenHeight()) * 0.3f - height / 2.0f, width, height},
            kText, style);
}

}  // namespace dw
