#pragma once
// gameplay: the mission controller of the mission scene. Its static fields are the mission
// tallies: counts of the things taken since the mission started, raised by the attack
// controller's contacts, by deaths and by sunk ships, and read by the controller's goal test.
//
// The tallies are inline variables defined here, so the subsystems that raise them (combat,
// ships) need only this header, not the mission library, which itself builds on them.

#include "engine/core/Component.h"

class gameplay : public dw::Component {
public:
    // Mission tallies: counters that only grow by 1 between two mission starts.
    static inline int human = 0;
    static inline int shark = 0;
    static inline int dolphin = 0;
    static inline int mermaid = 0;
    static inline int fish = 0;
    static inline int ship = 0;
    static inline int diamond = 0;
    /// A take happened (earns the take bonus); cleared by the controller once it has paid it.
    static inline bool Isdead = false;
    /// The player's creature died; cleared by the controller once it has opened the fail window.
    static inline bool playerdead = false;

    /// Puts every tally and both flags back to their program-start values (0 and false).
    static void resetTallies() {
        human = shark = dolphin = mermaid = fish = ship = diamond = 0;
        Isdead = false;
        playerdead = false;
    }
};
