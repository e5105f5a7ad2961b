#pragma once
// enterINDen: the den entrance's trigger volume. It tells the den whether the creature is inside,
// through the one `denEntrance` flag.

#include "engine/core/Component.h"

class enterINDen : public dw::Component {
public:
    /// The creature is inside the den entrance (one flag for the whole game).
    static bool denEntrance;

    void onTriggerEnter(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;
};
