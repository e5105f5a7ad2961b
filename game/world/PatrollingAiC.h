#pragma once
// PatrollingAiC: the patrol beside an enemy AI. While the AI is idle or chasing it makes the
// creature wander — stand for `idleDuration`, turn to a random heading, walk straight ahead for
// `moveDuration` — with the AI's clips; the AI's run request (`Run`, raised while the player is
// near a passive enemy) makes it turn and walk at once. While the AI stands and attacks, the
// patrol stands still and its timer with it.

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/AIsetC.h"
#include "game/foundation/PatrolSwitch.h"

namespace dw {
class Animator;
class CharacterController;
class SceneObject;
}  // namespace dw

class PatrollingAiC : public dw::Component, public PatrolSwitch {
public:
    /// Walking speed, units per second.
    float speed = 4.0f;
    /// The enemy AI on the same object (found at start when unset).
    dw::Ref<AIsetC> ai;
    /// 0 standing, 1 walking.
    int state = 0;
    // Taken from the AI at start.
    std::shared_ptr<dw::AnimationClip> movingAnimation;
    std::shared_ptr<dw::AnimationClip> walkAnimation;
    std::shared_ptr<dw::AnimationClip> idleAnimation;
    dw::Ref<dw::SceneObject> mainModel;
    /// Seconds to stand before turning and walking, and to walk before standing again.
    float idleDuration = 2.0f;
    float moveDuration = 3.0f;
    bool useKinetix = false;
    dw::Ref<dw::Animator> animator;
    /// Raised by the AI: turn and start walking now.
    bool Run = false;
    /// Seconds spent in the current state.
    float wait = 0.0f;
    /// Latch that lets a run request turn the creature once.
    int i = 0;

    void start() override;
    void update() override;

    void setRun(bool run) override { Run = run; }

    /// A random heading (keeping pitch and roll), the walk clip, and walking from now on.
    void turn();

private:
    void goIdle();
    [[nodiscard]] bool aiLetsItWalk() const;

    dw::CharacterController* controller_ = nullptr;
};
