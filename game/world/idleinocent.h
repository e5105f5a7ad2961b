#pragma once
// idleinocent: the brain switch of one creature. Within 39 units of the player's creature it
// switches the creature's enemy AI and patrol on, beyond 40 off; in the gap between the two
// nothing changes, so a creature on the boundary does not flicker on and off.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}

class idleinocent : public dw::Component {
public:
    static constexpr float kOnWithin = 39.0f;
    static constexpr float kOffBeyond = 40.0f;

    /// The object tagged "Player", looked up every frame.
    dw::Ref<dw::SceneObject> player;
    /// The creature whose brains are switched.
    dw::Ref<dw::SceneObject> enemy;
    /// Distance to the player in the last frame.
    float dist = 0.0f;

    void update() override;

private:
    /// The brains of `enemy`, looked up again only when `enemy` changes.
    void findBrains();

    bool on_ = true;  // the switch as last decided
    dw::Ref<dw::SceneObject> brainsOf_;
    dw::Ref<dw::Component> ai_;
    dw::Ref<dw::Component> patrol_;
};
