#pragma once
// SharedFlags: the static flags that components of several folders read and write. They live
// here at the bottom of the game, so a reader needs no higher folder; the classes that own them
// by name derive from these records, so `StatusC::Power` and `AttackTriggerC::stayWater` name
// the same flags.

/// The flag of the character status (StatusC derives from this).
struct StatusFlags {
    /// The finisher flag shared by all characters: while set, physical hits kill every
    /// non-player outright and leave the player's health alone. Every death lowers it.
    static bool Power;
};

/// The flag of the creature's attack controller (AttackTriggerC derives from this).
struct AttackTriggerFlags {
    /// The creature is in a volume tagged "Water" (one flag for the whole game).
    static bool stayWater;
};

/// Lowers both flags; registered with StaticsReset as "shared flags".
void resetSharedFlags();
