#pragma once
// Rewarded_ad: a button that asks the sequencer for a rewarded video of ad-scene entry `argu`.
// While the component is enabled its click listener sits on the button of its own object.
// Placed only where a sequencer exists; without one a click only says so in the log.

#include "engine/core/Component.h"

class Rewarded_ad : public dw::Component {
public:
    int argu = 0;

    void onEnable() override;
    void onDisable() override;
    void OnButtonClick();
};
