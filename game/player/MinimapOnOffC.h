#pragma once
// MinimapOnOffC: switches the minimap camera on and off with the M key (and the on-screen map
// button, which calls OnOffCamera). It sits on the object tagged "Minimap", by which the attack
// controller finds the minimap camera to point it at the creature.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}

class MinimapOnOffC : public dw::Component {
public:
    /// The minimap camera's object, shown and hidden.
    dw::Ref<dw::SceneObject> minimapCam;

    void update() override;
    /// Flips the minimap camera's object between shown and hidden.
    void OnOffCamera();
};
