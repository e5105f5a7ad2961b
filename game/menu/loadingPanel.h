#pragma once
// loadingPanel: a panel that covers the first seconds of a scene. It sets the time scale to 1
// when it starts (a scene entered from a paused mission runs at once) and removes its own
// object after 7 seconds of game time.

#include "engine/core/Component.h"

class loadingPanel : public dw::Component {
public:
    static constexpr float kShownSeconds = 7.0f;

    void start() override;
};
