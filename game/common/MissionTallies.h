#pragma once
// MissionTallies: counts of the things taken since the mission started, and the two event flags
// of a mission. They are raised from many places (the attack controller's contacts, deaths, sunk
// ships) and read by the mission controller, so they live here at the bottom of the game; the
// mission controller `gameplay` derives from this, so `gameplay::human` names the same counter.

struct MissionTallies {
    // Counters that only grow by 1 between two mission starts.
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
