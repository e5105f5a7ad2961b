#pragma once
// TestPatrollingAiC: a minimal wanderer for bystanders (people on the beach, fish in the reef).
// It stands for `idleDuration`, turns to a random heading and walks straight ahead with its
// character controller for `moveDuration`, and repeats; the controller keeps it out of walls.

#include "engine/core/Component.h"

namespace dw {
class CharacterController;
}

class TestPatrollingAiC : public dw::Component {
public:
    /// Walking speed, units per second.
    float speed = 4.0f;
    /// 0 standing, 1 walking.
    int state = 0;
    float idleDuration = 2.0f;
    float moveDuration = 3.0f;
    /// Seconds spent in the current state.
    float wait = 0.0f;

    void start() override;
    void update() override;

private:
    dw::CharacterController* controller_ = nullptr;
};
