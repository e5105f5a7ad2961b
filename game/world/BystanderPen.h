#pragma once
// BystanderPen: four invisible walls around its object that keep wandering bystanders (people on
// the beach, fish in the reef) in their area. They stand on a physics layer of their own that
// meets the bystanders' layer only, so the player's creature, the enemies and the blows pass
// through them as if they were not there.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BystanderPen : public dw::Component {
public:
    /// The inside of the pen: width (x), height (y) and depth (z), centred on the object.
    dw::Vec3 size{10.0f, 4.0f, 10.0f};
    static constexpr float kWallThickness = 0.5f;

    void awake() override;
};
