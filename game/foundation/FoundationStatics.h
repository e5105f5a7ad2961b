#pragma once
// The foundation's static fields back at their start values (the water flag of the enemies).
// Tests call it in their set-up; it is also registered with StaticsReset as "foundation".

void resetFoundationStatics();
