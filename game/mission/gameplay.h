#pragma once
// gameplay: the mission controller of the mission scene. Its static fields are the mission
// tallies: counts of the things taken since the mission started, raised by the attack
// controller's contacts, by deaths and by sunk ships, and read by the controller's goal test.

#include "engine/core/Component.h"

class gameplay : public dw::Component {
public:
    // Mission tallies: counters that only grow by 1 between two mission starts.
    static int human;
    static int shark;
    static int dolphin;
    static int mermaid;
    static int fish;
    static int ship;
    static int diamond;
    /// A take happened (earns the take bonus); cleared by the controller once it has paid it.
    static bool Isdead;
    /// The player's creature died; cleared by the controller once it has opened the fail window.
    static bool playerdead;

    /// Puts every tally and both flags back to their program-start values (0 and false).
    static void resetTallies();
};
