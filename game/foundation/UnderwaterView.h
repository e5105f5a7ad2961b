#pragma once
// UnderwaterView: tells the camera on its object whether its eye is in the water, every frame
// after the camera has moved, so the scene draws with the sea's under-water look (tint, fog,
// the light playing on the floor, the surface seen from below) while it is. The water is any
// volume tagged "Water". It sits after the orbit camera on the camera's object, or on any other
// camera that dives (the finisher's).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dw {
class Collider;
}

class UnderwaterView : public dw::Component {
public:
    void lateUpdate() override;

    /// Whether a volume tagged "Water" holds the point.
    [[nodiscard]] bool inWater(dw::Vec3 point);

private:
    std::vector<dw::Collider*> found_;  // reused by the query
};
