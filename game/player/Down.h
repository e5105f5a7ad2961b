#pragma once
// Down: the on-screen button that lowers the creature while held, down to the fixed floor
// height, in water or out. Its `press` flag flips as Up's does.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/ButtonPresses.h"
#include "game/player/PlayerAnimationC.h"

namespace dw {
class SceneObject;
}

class Down : public dw::Component {
public:
    /// Height taken per frame (not per second) while held, as the lower key takes.
    static constexpr float kLowerPerFrame = PlayerAnimationC::kRaisePerFrame;
    /// The creature is lowered only while its local height is above this, as by the lower key.
    static constexpr float kFloorHeight = PlayerAnimationC::kFloorHeight;

    /// The down button is held (one flag for the whole game).
    static bool press;
    /// The creature to move; the creature tagged "Player" when unset.
    dw::Ref<dw::SceneObject> player;

    void update() override;
    void onPointerDown(const dw::PointerEvent& event) override;
    void onPointerUp(const dw::PointerEvent& event) override;
    void onDisable() override;

private:
    ButtonPresses presses_;
};
