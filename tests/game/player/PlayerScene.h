#pragma once
// The creature of the combat tests with the player's components as the game gives it: the
// locomotion and, unless a test asks for none, the clip animation driver.

#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "tests/game/combat/CreatureScene.h"

namespace playertest {

using combattest::BlowProbe;
using combattest::clip;
using combattest::kDt;

class PlayerScene : public combattest::CreatureScene {
protected:
    void addDrivers() override {
        locomotion = &player->addComponent<PlayerInputControllerC>();
        if (withClipDriver) animation = &player->addComponent<PlayerAnimationC>();
    }
    void configureDrivers() override {
        // The attack controller takes its flinch clip from the clip driver.
        attack->hurt = nullptr;
        if (!animation) return;
        animation->idle = idle;
        animation->run = run;
        animation->walk = walk;
        animation->hurt = hurt;
    }

    /// The creature carries the clip animation driver (PlayerAnimationC).
    bool withClipDriver = true;
    PlayerInputControllerC* locomotion = nullptr;
    PlayerAnimationC* animation = nullptr;
};

}  // namespace playertest
