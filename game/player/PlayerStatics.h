#pragma once
// The player subsystem's static fields back at their start values (the creature's in-water
// flag). Tests call it in their set-up; it is also registered with StaticsReset as "player".

void resetPlayerStatics();
