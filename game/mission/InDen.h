#pragma once
// InDen: the den's controller. It shows the den panel while the creature is in the den entrance,
// and its three toggles put the family to rest and take it out again: sleep (the creature, its
// mate and its young settle and, a second later, fall asleep; the creature's animation driver
// and the touch controls are off meanwhile), sit (all three rest) and stay (only mate and young
// rest). While they rest the mate's and the young one's companion AI is off. The toggles do not
// check one another: whichever is switched off last brings the companions back.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dw {
class Animation;
class SceneObject;
}  // namespace dw

class AIfriendC;
class PlayerAnimationC;

class InDen : public dw::Component {
public:
    /// Seconds from the start of sleep to "Go To Sleep".
    static constexpr float kFallAsleepDelay = 1.0f;

    /// The creature's model; the model of the creature tagged "Player" when unset.
    dw::Ref<dw::Animation> Playeranim;
    /// The mate's and the young one's models.
    dw::Ref<dw::Animation> Mateanim;
    dw::Ref<dw::Animation> Childanim;
    /// The toggles, all off with every scene load.
    bool sleepplayer = false;
    bool stayFamily = false;
    bool Sit = false;
    /// The mate's and the young one's companion AI.
    dw::Ref<AIfriendC> mate;
    dw::Ref<AIfriendC> child;
    /// The creature's animation driver; that of the creature tagged "Player" when unset.
    dw::Ref<PlayerAnimationC> player;
    /// The panel of the three den buttons.
    dw::Ref<dw::SceneObject> pati;
    /// The touch controls, hidden while the creature sleeps.
    dw::Ref<dw::SceneObject> cfpp1;

    void start() override;
    void update() override;

    /// The sleep toggle.
    void sleep();
    /// The sit toggle.
    void SitinDen();
    /// The stay toggle.
    void stayinDen();

    /// Waits a second, then plays "Go To Sleep" on all three models.
    dw::Routine startsleep();

private:
    void findCreature();
    void playFamily(const char* clip, bool withPlayer);
    void enableFamily(bool enabled);
};
