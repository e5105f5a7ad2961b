#pragma once
// HitFeedbackC: what the player feels when one of their blows lands. It sits on the blow's
// template beside its BulletStatusC, which calls `onHit` once the damage is dealt: the victim
// flashes (HitFlash), the game stops for a blink (the main camera's HitStop, longer on a kill),
// and a kill shakes the main camera (its CameraShake) and sounds through the shooter's voice.
// Missing pieces are skipped: without a HitStop on the camera there is no stop, and so on.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dw {
class SceneObject;
}

class HitFeedbackC : public dw::Component {
public:
    /// Above 1, so it still shines white through the sea's tint.
    dw::Vec4 flashColor{1.6f, 1.1f, 1.0f, 1.0f};
    /// Real seconds of the victim's flash.
    float flashSeconds = 0.1f;
    /// Real seconds the game stops for on a hit, and on a kill.
    float hitStopSeconds = 0.045f;
    float killStopSeconds = 0.1f;
    /// Metres and real seconds of the camera's shake on a kill (0: none).
    float killShake = 0.2f;
    float killShakeSeconds = 0.35f;
    /// Played as a one-shot on the shooter's audio source on a kill.
    std::shared_ptr<dw::AudioClip> killSound;

    /// The blow hit `target`; `killed` when the hit took its last health.
    void onHit(dw::SceneObject& target, dw::SceneObject* shooter, bool killed);
};
