/*
 * Draws a timed banner from an object that outlives a scene load. show() creates that object and
 * marks it to be kept, start() stamps the real time, and onGui() draws the box each pass until
 * more than 6 seconds have gone by, then destroys the object.
 */
#include "game/mission/AllMissionsNotice.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiStyle.h"

void AllMissionsNotice::show(dw::Runtime& runtime) {
    // Inactive objects count too, so a second call while the notice exists neither doubles it nor
    // restarts its time.
    if (runtime.findIncludingInactive(kObjectName)) return;
    dw::SceneObject& notice = runtime.createObject(std::string(kObjectName));
    notice.addComponent<AllMissionsNotice>();
    runtime.keepAcrossLoads(notice);
    dw::Log::info("All missions complete: the round starts again from mission 1");
}

void AllMissionsNotice::start() {
    shownAt_ = runtime().time().realtimeSinceStartup();
}

void AllMissionsNotice::onGui(dw::Gui& gui) {
    if (runtime().time().realtimeSinceStartup() - shownAt_ > kSeconds) {
        runtime().destroy(object());
        return;
    }
    dw::GuiStyle style;
    style.fontSize = 26;
    style.alignment = dw::TextAlignment::MiddleCenter;
    style.wordWrap = true;
    style.color = {1.0f, 0.93f, 0.55f, 1.0f};
    style.background = {0.05f, 0.22f, 0.32f, 0.9f};
    // Below the mission's briefing panel, which the start of a mission shows at the same time,
    // and clear of the buttons on either side.
    const float width = std::min(600.0f, static_cast<float>(gui.screenWidth()) - 40.0f);
    const float height = 70.0f;
    // On a screen 500 pixels wide the box is 460 wide and starts at x = 20; from 640 pixels up it
    // stays 600 wide.
    gui.box({(static_cast<float>(gui.screenWidth()) - width) / 2.0f,
             static_cast<float>(gui.screenHeight()) * 0.545f, width, height},
            kText, style);
}
