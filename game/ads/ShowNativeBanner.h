#pragma once
// ShowNativeBanner: put on a panel, it brings up the banner of style `BanerArgue` and a
// promotion of the cross-promotion panel exactly while the panel is open.

#include "engine/core/Component.h"

class ShowNativeBanner : public dw::Component {
public:
    /// Banner style: 0 the 250 x 50 banner, 1 the smart banner at the top, other none.
    int BanerArgue = 0;
    /// Carried for native ads; not read.
    int Nativeargu = 0;

    void onEnable() override;
    void onDisable() override;
};
