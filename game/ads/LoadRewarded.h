#pragma once
// LoadRewarded: a timer that asks the sequencer about every 5 s of game time, while the internet
// can be reached, to load again the rewarded videos that failed to load. It pauses while the
// time scale is 0.

#include "engine/core/Component.h"

class LoadRewarded : public dw::Component {
public:
    static constexpr float kInterval = 5.0f;

    /// Seconds until the next check: 10 when made, 5 from the start.
    float interval = 10.0f;

    void start() override;
    void update() override;
    /// Counts `interval` down by one frame's game time.
    void ConvertTimer();
};
