/*
 * Polls the menu each frame and mirrors ownership and browsing into the active state of two
 * optional objects.
 */
#include "game/menu/CharacterCard.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/menu/guimenu.h"

DW_COMPONENT(CharacterCard) {
    c.field("menu", &CharacterCard::menu)
        .field("position", &CharacterCard::position)
        .field("lock", &CharacterCard::lock)
        .field("highlight", &CharacterCard::highlight);
}

void CharacterCard::update() {
    if (!menu) return;
    // Position 0 is free and always playable.
    const bool locked = position != 0 && !menu->owned(position);
    // Compares first, so setActive is called on a change of state and not in every frame.
    if (lock && lock->activeSelf() != locked) lock->setActive(locked);
    const bool browsed = menu->index == position;
    if (highlight && highlight->activeSelf() != browsed) highlight->setActive(browsed);
}
