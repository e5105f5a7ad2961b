#include "game/arpg/EnemyHealthDisplayC.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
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
    showUntil_ = time().time() + showDuration;
}

bool EnemyHealthDisplayC::isShowing() const {
    return showUntil_ >= 0.0f && time().time() < showUntil_;
}

void EnemyHealthDisplayC::onGui(dw::Gui& gui) {
    if (!isShowing()) return;
    if (dw::SceneObject* t = target_.get()) {
        if (const auto* receiver = t->getComponent<DamageReceiver>())
            lastHealth_ = receiver->currentHealth();
    }
    const float fraction =
        maxHealth_ > 0
            ? std::clamp(static_cast<float>(lastHealth_) / static_cast<float>(maxHealth_), 0.0f,
                         1.0f)
            : 0.0f;
    const float x = (static_cast<float>(gui.screenWidth()) - barWidth) * 0.5f;
    gui.drawTexture({x, top, barWidth, barHeight}, border);
    gui.drawTexture({x, top, barWidth * fraction, barHeight}, hpBar);
    gui.label({x, top, barWidth, barHeight},
              targetName_ + "  " + std::to_string(lastHealth_) + "/" + std::to_string(maxHealth_),
              textStyle);
}

DW_COMPONENT(EnemyHealthDisplayC) {
    c.field("border", &EnemyHealthDisplayC::border)
        .field("hpBar", &EnemyHealthDisplayC::hpBar)
        .field("top", &EnemyHealthDisplayC::top)
        .field("barWidth", &EnemyHealthDisplayC::barWidth)
        .field("barHeight", &EnemyHealthDisplayC::barHeight)
        .field("showDuration", &EnemyHealthDisplayC::showDuration)
        .field("textStyle", &EnemyHealthDisplayC::textStyle);
}
