#include "game/mission/FailReason.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/mission/gameplay.h"

DW_COMPONENT(FailReason) {
    c.field("mission", &FailReason::mission)
        .field("text", &FailReason::text)
        .field("timeRanOut", &FailReason::timeRanOut)
        .field("creatureDied", &FailReason::creatureDied);
}

void FailReason::onEnable() {
    if (!text || !mission) return;
    // A death opens the window before the controller clears its flag; a time-out opens it once
    // the clock's whole seconds reach 0.
    const bool died = gameplay::playerdead || mission->time > 0;
    text->text = died ? creatureDied : timeRanOut;
}
