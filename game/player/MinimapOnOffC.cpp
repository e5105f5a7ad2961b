/*
 * Flips the minimap camera object between active and inactive, on a key press or through the
 * registered message.
 */
#include "game/player/MinimapOnOffC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/common/InputNames.h"

void MinimapOnOffC::update() {
    if (minimapCam && runtime().service<dw::Input>().getKeyDown(inputnames::kMinimapKey))
        OnOffCamera();
}

void MinimapOnOffC::OnOffCamera() {
    // Tested again because the message does not pass through update's check.
    if (minimapCam) minimapCam->setActive(!minimapCam->activeSelf());
}

DW_COMPONENT(MinimapOnOffC) {
    c.field("minimapCam", &MinimapOnOffC::minimapCam)
        .message("OnOffCamera", &MinimapOnOffC::OnOffCamera);
}
