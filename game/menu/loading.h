#pragma once
// loading: the loading scene's component. It passes straight on to the mission scene, so the
// loading scene shows (its picture and text are scene data) only while the mission loads.

#include "engine/core/Component.h"

class loading : public dw::Component {
public:
    static constexpr int kMissionScene = 2;

    void start() override;
};
