/*
 * Spreads one landed blow over the objects that can show it, the flash on the victim, the pause
 * and shake on the main camera and the kill sound on the shooter, so they go on after the blow
 * itself is gone.
 */
#include "game/arpg/HitFeedbackC.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/arpg/CameraShake.h"
#include "game/arpg/HitFlash.h"
#include "game/arpg/HitStop.h"

void HitFeedbackC::onHit(dw::SceneObject& target, dw::SceneObject* shooter, bool killed) {
    // A killed character leaves the scene this frame; its death body takes the scene's eye.
    if (!killed) HitFlash::flash(target, flashColor, flashSeconds);
    if (dw::Camera* cam = dw::Camera::main(runtime())) {
        // HitStop keeps the longer of two holds, so a plain hit that lands during a kill's 0.1 s
        // does not cut it short.
        if (auto* stop = cam->object().getComponent<HitStop>())
            stop->hold(killed ? killStopSeconds : hitStopSeconds);
        if (killed) {
            if (auto* shake = cam->object().getComponent<CameraShake>())
                shake->shake(killShake, killShakeSeconds);
        }
    }
    // Without a shooter a kill stays silent.
    if (killed && killSound && shooter) {
        if (auto* voice = shooter->getComponent<dw::AudioSource>()) voice->playOneShot(killSound);
    }
}

DW_COMPONENT(HitFeedbackC) {
    c.field("flashColor", &HitFeedbackC::flashColor)
        .field("flashSeconds", &HitFeedbackC::flashSeconds)
        .field("hitStopSeconds", &HitFeedbackC::hitStopSeconds)
        .field("killStopSeconds", &HitFeedbackC::killStopSeconds)
        .field("killShake", &HitFeedbackC::killShake)
        .field("killShakeSeconds", &HitFeedbackC::killShakeSeconds)
        .field("killSound", &HitFeedbackC::killSound);
}
