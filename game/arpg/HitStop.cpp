#include "game/arpg/HitStop.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

void HitStop::hold(float seconds) {
    if (!(seconds > 0.0f)) return;
    dw::Time& t = runtime().time();
    if (!isHolding() && t.timeScale() != 1.0f) return;
    if (isHolding() && t.timeScale() != scale) return;  // someone else's time scale now
    t.setTimeScale(scale);
    if (seconds > left_) {
        left_ = seconds;
        heldAt_ = t.frameCount();
    }
}

void HitStop::update() {
    if (!isHolding()) return;
    // The frame the hold began ran at the old scale: the hold starts with the next one.
    if (time().frameCount() == heldAt_) return;
    left_ -= time().unscaledDeltaTime();
    if (left_ <= 0.0f) release();
}

void HitStop::onDisable() {
    if (isHolding()) release();
}

void HitStop::release() {
    left_ = 0.0f;
    dw::Time& t = runtime().time();
    if (t.timeScale() == scale) t.setTimeScale(1.0f);
}

DW_COMPONENT(HitStop) {
    c.field("scale", &HitStop::scale);
}
