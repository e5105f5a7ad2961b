/*
 * Raises the player's object by a fixed step each frame while the shared press flag is set, the
 * creature is in water and game time runs. Pointer events and disabling change that flag through
 * this button's own presses_.
 */
#include "game/player/Up.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvent.h"
#include "game/common/SharedFlags.h"
#include "game/common/Tags.h"

bool Up::press = false;

void Up::update() {
    // A window that stops the game halts the creature, which a per-frame move would not.
    if (!press || !AttackTriggerFlags::stayWater || time().timeScale() == 0.0f) return;
    // Searched for on each such frame until found, then kept.
    if (!player) player = runtime().findWithTag(tags::kPlayer);
    if (!player) return;
    dw::Transform& t = player->transform();
    t.setLocalPosition(t.localPosition() + dw::Vec3(0.0f, kRaisePerFrame, 0.0f));
}

void Up::onPointerDown(const dw::PointerEvent& event) {
    presses_.down(press, event.pointerId);
}

void Up::onPointerUp(const dw::PointerEvent& event) {
    presses_.up(press, event.pointerId);
}

void Up::onDisable() {
    // Lets go of the presses still held here, as no pointer-up may follow.
    presses_.releaseAll(press);
}

DW_COMPONENT(Up) {
    c.field("player", &Up::player);
}
