#pragma once
// Up: the on-screen button that raises the creature while held, in water only. Each press and
// each release flips the one `press` flag of the whole game, so it is set while the button is
// held; a button hidden or removed while held counts as let go, so the flag never sticks.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/ButtonPresses.h"
#include "game/player/PlayerAnimationC.h"

namespace dw {
class SceneObject;
}

class Up : public dw::Component {
public:
    /// Height added per frame (not per second) while held in water, as the raise key adds.
    static constexpr float kRaisePerFrame = PlayerAnimationC::kRaisePerFrame;

    /// The up button is held (one flag for the whole game).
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
