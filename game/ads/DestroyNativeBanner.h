#pragma once
// DestroyNativeBanner: a button that removes the banners and hides the cross-promotion panel.
// While the component is enabled its click listener sits on the button of its own object.
// Placed only where a sequencer exists; without one a click only says so in the log.

#include "engine/core/Component.h"

class DestroyNativeBanner : public dw::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void OnButtonClick();
};
