#pragma once
// The mission folder's static fields of eating, drinking and the den back at their start values
// (the meal, drink and den-entrance flags). Tests call it in their set-up; it is also registered
// with StaticsReset as "eating and den".

void resetMissionStatics();
