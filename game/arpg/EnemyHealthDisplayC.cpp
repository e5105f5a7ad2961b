/*
 * Keeps a snapshot of the last struck character and draws it as a bar until a deadline passes.
 * ShowTarget fills the snapshot and sets the deadline; onGui then refreshes health and position
 * from the target as long as it exists and otherwise draws the stored values. The maximum stays as
 * it was handed over at the hit.
 */
#include "game/arpg/EnemyHealthDisplayC.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/arpg/DamageReceiver.h"

dw::GuiStyle EnemyHealthDisplayC::defaultStyle() {
    dw::GuiStyle s;
    s.fontSize = 14;
    s.alignment = dw::TextAlignment::MiddleCenter;
    return s;
}

void EnemyHealthDisplayC::ShowTarget(int maxHealth, dw::SceneObject& target,
                                     std::string targetName) {
    target_ = &target;
    targetName_ = std::move(targetName);
    maxHealth_ = maxHealth;
    if (const auto* receiver = target.getComponent<DamageReceiver>())
        lastHealth_ = receiver->currentHealth();
    lastPosition_ = target.transform().position();
    // A new hit restarts the full time: struck at 10 s and again at 12 s, the bar stays until 17 s
    // with the default 5.
    showUntil_ = time().time() + showDuration;
}

bool EnemyHealthDisplayC::isShowing() const {
    // The starting value of -1 means no hit yet.
    return showUntil_ >= 0.0f && time().time() < showUntil_;
}

void EnemyHealthDisplayC::onGui(dw::Gui& gui) {
    if (!isShowing()) return;
    if (dw::SceneObject* t = target_.get()) {
        if (const auto* receiver = t->getComponent<DamageReceiver>())
            lastHealth_ = receiver->currentHealth();
        lastPosition_ = t->transform().position();
    }
    // A maximum of 0 gives an empty bar rather than a division by zero, and the clamp keeps the
    // fill inside the frame: 30 of 120 fills 75 of 300 pixels.
    const float fraction =
        maxHealth_ > 0
            ? std::clamp(static_cast<float>(lastHealth_) / static_cast<float>(maxHealth_), 0.0f,
                         1.0f)
            : 0.0f;
    const std::string text =
        targetName_ + "  " + std::to_string(lastHealth_) + "/" + std::to_string(maxHealth_);
    if (!overTarget) {
        const float x = (static_cast<float>(gui.screenWidth()) - barWidth) * 0.5f;
        // The fill is drawn after the frame so that it lies over it, and the text comes last, on
        // top of both.
        gui.drawTexture({x, top, barWidth, barHeight}, border);
        gui.drawTexture({x, top, barWidth * fraction, barHeight}, hpBar);
        gui.label({x, top, barWidth, barHeight}, text, textStyle);
        return;
    }
    dw::Camera* cam = dw::Camera::shown(runtime());
    if (!cam) return;
    const dw::Vec3 p = cam->worldToScreenPoint(lastPosition_ + dw::Vec3(0.0f, headHeight, 0.0f));
    // The test comes before beginFloating, so no early return can leave a floating group open.
    if (!(p.z > 0.0f)) return;  // behind the camera
    // The name over the bar, both floated off the HUD as one.
    const float x = p.x - barWidth * 0.5f;
    const float labelHeight = textStyle.pixelSize() + 4.0f;
    gui.beginFloating();
    gui.label({x - 40.0f, p.y - labelHeight, barWidth + 80.0f, labelHeight}, text, textStyle);
    gui.drawTexture({x, p.y, barWidth, barHeight}, border);
    gui.drawTexture({x, p.y, barWidth * fraction, barHeight}, hpBar);
    gui.endFloating();
}

DW_COMPONENT(EnemyHealthDisplayC) {
    c.field("border", &EnemyHealthDisplayC::border)
        .field("hpBar", &EnemyHealthDisplayC::hpBar)
        .field("top", &EnemyHealthDisplayC::top)
        .field("barWidth", &EnemyHealthDisplayC::barWidth)
        .field("barHeight", &EnemyHealthDisplayC::barHeight)
        .field("showDuration", &EnemyHealthDisplayC::showDuration)
        .field("overTarget", &EnemyHealthDisplayC::overTarget)
        .field("headHeight", &EnemyHealthDisplayC::headHeight)
        .field("textStyle", &EnemyHealthDisplayC::textStyle);
}
