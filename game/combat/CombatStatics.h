#pragma once
// The combat subsystem's static fields back at their start values (the finisher flag, ...).
// Tests call it in their set-up; it is also registered with StaticsReset as "combat".

void resetCombatStatics();
