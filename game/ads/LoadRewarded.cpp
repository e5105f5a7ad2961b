/*
 * Runs a countdown in update and passes its expiry on to AdsSequence; ConvertTimer takes time off
 * the same counter.
 */
#include "game/ads/LoadRewarded.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/ads/AdsSequence.h"

DW_COMPONENT(LoadRewarded) {
    c.field("interval", &LoadRewarded::interval)
        .message("ConvertTimer", &LoadRewarded::ConvertTimer);
}

void LoadRewarded::start() {
    interval = kInterval;
}

void LoadRewarded::update() {
    // The frame that reaches zero only returns and the next one acts: at 0.5 s a frame, ten
    // updates use up the 5 s and the eleventh asks.
    if (interval > 0.0f) {
        interval -= time().deltaTime();
        return;
    }
    // Reset before the connection test, so an offline check also waits a full interval.
    interval = kInterval;
    if (AdsSequence::Internet_Available) {
        if (AdsSequence* sequencer = AdsSequence::instance.get()) sequencer->LoadRewarded();
    }
}

void LoadRewarded::ConvertTimer() {
    interval -= time().deltaTime();
}
