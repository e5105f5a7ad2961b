/*
 * Sets one static flag when a collider tagged as the player enters and clears it when one leaves;
 * other colliders change nothing.
 */
#include "game/mission/enterINDen.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

bool enterINDen::denEntrance = false;

void enterINDen::onTriggerEnter(dw::Collider& other) {
    if (other.object().compareTag(tags::kPlayer)) denEntrance = true;
}

void enterINDen::onTriggerExit(dw::Collider& other) {
    if (other.object().compareTag(tags::kPlayer)) denEntrance = false;
}

DW_COMPONENT(enterINDen) {}
