#pragma once
// PromotionPanel: the live cross-promotion panel as the ad layer sees it. The menu's panel
// implements it and registers itself when it starts; the banner triggers and the sequencer show
// and hide the panel through `live()` without depending on the menu.

#include "engine/core/Ref.h"

class PromotionPanel {
public:
    virtual ~PromotionPanel() = default;
    /// Shows a promotion the player has not tapped yet, if one is cached.
    virtual void showPopUp() = 0;
    virtual void destroyPopUp() = 0;

    /// The panel that started last and is still alive, or null.
    [[nodiscard]] static PromotionPanel* live() noexcept { return live_; }
    /// The panel registers itself when it starts and leaves when it goes.
    static void setLive(PromotionPanel* panel) noexcept { live_ = panel; }
    static void leave(PromotionPanel* panel) noexcept {
        if (live_ == panel) live_ = nullptr;
    }

private:
    static inline PromotionPanel* live_ = nullptr;
};
