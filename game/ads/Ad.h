#pragma once
// Ad: a button that asks the sequencer for an interstitial of ad-scene entry `argu`. While the
// component is enabled its click listener sits on the button of its own object.

#include "engine/core/Component.h"

class Ad : public dw::Component {
public:
    int argu = 0;

    void onEnable() override;
    void onDisable() override;
    void OnButtonClick();
};
