#pragma once
// WaterControls: shows the controls that only mean something in water (rise and sink) while the
// creature is in a water volume, and hides them on land, so the screen carries only what the
// player can use. They linger a moment after the creature leaves the water, so a creature that
// rose out at the surface can still sink back. A control hidden while held counts as let go.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}

class WaterControls : public dw::Component {
public:
    std::vector<dw::Ref<dw::SceneObject>> controls;
    /// Seconds of game time the controls stay after the creature left the water.
    float linger = 1.5f;

    void update() override;

private:
    float outOfWater_ = 0.0f;
};
