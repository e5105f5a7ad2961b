/*
 * Clears the shared swim flag on request and registers that reset during static initialisation.
 */
#include "game/foundation/FoundationStatics.h"

#include "game/common/StaticsReset.h"
#include "game/foundation/Enterwater.h"

void resetFoundationStatics() {
    Enterwater::swim = false;
}

namespace {
const StaticsResetRegistrar kReset("foundation", &resetFoundationStatics);
}
