#pragma once
// harbourbutton: the main menu's way to the harbour, the scene where the player sails a ship.
// The harbour has no fixed place in the scene list, so it is loaded by name.

#include "engine/core/Component.h"

class harbourbutton : public dw::Component {
public:
    static constexpr char kHarbourScene[] = "harbour";

    /// Loads the harbour scene.
    void OpenHarbour();
};
