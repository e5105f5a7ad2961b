#pragma once
// ShipsDestroy: a ship the creature sinks by ramming. The first ramming sets it on fire; the
// second replaces it by its wreck and counts it in the mission tallies. A ramming is the creature
// coming into the ship's trigger volume: its body and its mouth entering together, or one after
// the other while the first is still inside, are one ramming, not two.
//
// The component hears the trigger volumes of its own object, so the ship's solid hull belongs on
// a child.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace dw {
class Collider;
class SceneObject;
}  // namespace dw

class ShipsDestroy : public dw::Component {
public:
    /// Fire effect on the ship, shown from the first ramming on.
    dw::Ref<dw::SceneObject> fireParticles;
    /// The wreck that replaces the ship.
    dw::TemplateRef ShipRagdol;
    /// Rammings so far.
    int i = 0;

    void onTriggerEnter(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;
    void onDisable() override;

private:
    void ram();
    /// The creature's colliders inside the volume now.
    std::vector<dw::Ref<dw::Collider>> inside_;
};
