/*
 * Sets flags shared by the whole game, which a scene load does not reset by itself, back to false,
 * and registers that reset during static initialisation.
 */
#include "game/mission/MissionStatics.h"

#include "game/common/StaticsReset.h"
#include "game/mission/eat.h"
#include "game/mission/eatgameplay.h"
#include "game/mission/enterINDen.h"
#include "game/mission/show_eatbtn.h"
#include "game/mission/water.h"

void resetMissionStatics() {
    show_eatbtn::showeatbtn = false;
    eat::press = false;
    eatgameplay::end = false;
    water::drinkWater = false;
    enterINDen::denEntrance = false;
}

namespace {
const StaticsResetRegistrar kReset("eating and den", &resetMissionStatics);
}
