#pragma once
// A promotion panel for the banner triggers' tests: it counts what it was asked.

#include "engine/core/Component.h"
#include "game/common/PromotionPanel.h"

struct PromotionPanelFake : dw::Component, PromotionPanel {
    int shows = 0;
    int hides = 0;
    bool showing = false;
    void awake() override { PromotionPanel::setLive(this); }
    void onDestroy() override { PromotionPanel::leave(this); }
    void showPopUp() override {
        ++shows;
        showing = true;
    }
    void destroyPopUp() override {
        ++hides;
        showing = false;
    }
};
