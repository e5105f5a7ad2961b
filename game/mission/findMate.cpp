/*
 * Looks up the object's animation player at start, replacing any scene value, and plays "Rest" if
 * there is one.
 */
#include "game/mission/findMate.h"

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"

void findMate::start() {
    anim = getComponent<dw::Animation>();
    if (anim) anim->play("Rest");
}

DW_COMPONENT(findMate) {
    c.field("anim", &findMate::anim);
}
