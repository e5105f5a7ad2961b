/*
 * Clears both buttons' shared press flags, directly or through the reset registered at static
 * initialisation.
 */
#include "game/player/ControlStatics.h"

#include "game/common/StaticsReset.h"
#include "game/player/Down.h"
#include "game/player/Up.h"

void resetControlStatics() {
    Up::press = false;
    Down::press = false;
}

namespace {
const StaticsResetRegistrar kReset("on-screen controls", &resetControlStatics);
}
