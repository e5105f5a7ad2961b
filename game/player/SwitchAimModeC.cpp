/*
 * Toggles the attack controller's aim type and moves the orbit camera to match. The key and the
 * registered SwitchMode message run the same method, and the current mode is kept in
 * AttackTriggerC alone, so there is no second copy to fall out of step.
 */
#include "game/player/SwitchAimModeC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/combat/AttackTriggerC.h"
#include "game/common/InputNames.h"
#include "game/foundation/ARPGcameraC.h"

void SwitchAimModeC::update() {
    if (runtime().service<dw::Input>().getKeyDown(inputnames::kAimModeKey)) SwitchMode();
}

void SwitchAimModeC::SwitchMode() {
    auto* attack = getComponent<AttackTriggerC>();
    if (!attack) return;
    // The camera is optional: without one the aim type still switches and only the pivot changes
    // are skipped.
    ARPGcameraC* orbit =
        attack->Maincam ? attack->Maincam->object().getComponent<ARPGcameraC>() : nullptr;
    if (attack->aimingType == AttackTriggerC::AimType::Raycast) {
        attack->aimingType = AttackTriggerC::AimType::Normal;
        if (!orbit) return;
        orbit->target = &transform();
        orbit->targetHeight = targetHeightNormal;
        orbit->lockOn = false;
        return;
    }
    attack->aimingType = AttackTriggerC::AimType::Raycast;
    if (!orbit) return;
    // With no zoom point the pivot stays on its present target, but the height and lock still
    // change.
    if (attack->cameraZoomPoint) orbit->target = attack->cameraZoomPoint;
    orbit->targetHeight = targetHeightRayCast;
    orbit->lockOn = true;
}

DW_COMPONENT(SwitchAimModeC) {
    c.field("targetHeightNormal", &SwitchAimModeC::targetHeightNormal)
        .field("targetHeightRayCast", &SwitchAimModeC::targetHeightRayCast)
        .message("SwitchMode", &SwitchAimModeC::SwitchMode);
}
