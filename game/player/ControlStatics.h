#pragma once
// The on-screen controls' static fields back at their start values (the press flags of the up
// and down buttons). Tests call it in their set-up; it is also registered with StaticsReset as
// "on-screen controls".

void resetControlStatics();
