#pragma once
// RespawnMonsterC: removes its own object `delay` + 1 seconds of game time after it starts.

#include "engine/core/Component.h"

class RespawnMonsterC : public dw::Component {
public:
    float delay = 3.0f;

    void start() override;
};
