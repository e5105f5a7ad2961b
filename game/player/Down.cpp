/*
 * Turns pointer presses into one static flag and, while it is set, takes a fixed step off the
 * player's local height each frame as long as that is above the floor.
 */
#include "game/player/Down.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvent.h"
#include "game/common/Tags.h"

bool Down::press = false;

void Down::update() {
    // A window that stops the game halts the creature, which a per-frame move would not.
    if (!press || time().timeScale() == 0.0f) return;
    if (!player) player = runtime().findWithTag(tags::kPlayer);
    if (!player) return;
    dw::Transform& t = player->transform();
    if (t.localPosition().y > kFloorHeight)
        t.setLocalPosition(t.localPosition() - dw::Vec3(0.0f, kLowerPerFrame, 0.0f));
}

void Down::onPointerDown(const dw::PointerEvent& event) {
    presses_.down(press, event.pointerId);
}

void Down::onPointerUp(const dw::PointerEvent& event) {
    presses_.up(press, event.pointerId);
}

// A disabled button may miss its pointer-up, which would leave the shared flag set.
void Down::onDisable() {
    presses_.releaseAll(press);
}

DW_COMPONENT(Down) {
    c.field("player", &Down::player);
}
