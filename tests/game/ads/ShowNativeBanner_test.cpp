// The banner panel: its banner and a promotion exactly while it is open.

#include "game/ads/ShowNativeBanner.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "PromotionPanelFake.h"
#include "engine/ui/EventSystem.h"

namespace {

// Builds a menu with a fake promotion panel and a closed banner panel, and stores the banner id
// before any test opens the scene.
class ShowNativeBannerTest : public AdsScene {
protected:
    ShowNativeBannerTest() {
        settings().setString("ID_2", "banner-unit");
        alsoInMenu = [this](dw::Runtime& r) {
            panel = &r.createObject("Promo").addComponent<PromotionPanelFake>();
            dw::SceneObject& o = r.createObject("BannerPanel");
            banner = &o.addComponent<ShowNativeBanner>();
            // Closed at first, so that a test can set BanerArgue before opening the panel triggers
            // the request.
            o.setActive(false);
        };
    }
    // Asks which object lies on top at that point, so it is false both for an empty spot and for a
    // banner covered by something else.
    bool bannerAt(dw::Vec2 point) {
        dw::SceneObject* o = rt.service<dw::EventSystem>().objectAt(point);
        return o && o->name() == "AdBanner";
    }
    PromotionPanelFake* panel = nullptr;
    ShowNativeBanner* banner = nullptr;
};

TEST_F(ShowNativeBannerTest, StyleOneShowsTheTopBannerAndAPromotionWhileThePanelIsOpen) {
    open();
    banner->BanerArgue = 1;
    banner->object().setActive(true);
    advance(1.0f);
    frames(1);
    EXPECT_TRUE(panel->showing);
    EXPECT_TRUE(bannerAt({640, 20}));
    banner->object().setActive(false);
    frames(1);
    EXPECT_FALSE(panel->showing);
    EXPECT_FALSE(bannerAt({640, 20}));
}

// The report also lists banners that were requested but never filled, so its being empty proves
// that style 2 sent no request at all; an empty screen alone would not.
TEST_F(ShowNativeBannerTest, StyleTwoShowsNoBannerButStillAPromotion) {
    open();
    banner->BanerArgue = 2;
    banner->object().setActive(true);
    advance(1.0f);
    EXPECT_EQ(panel->shows, 1);
    EXPECT_TRUE(AdsReport::banners().empty());
    EXPECT_TRUE(screen().banners().empty());
}

TEST_F(ShowNativeBannerTest, APanelOpenWithTheSceneAsksBeforeTheSequencerStartsAndNothingFails) {
    // Replaces the fixture's hook, so this scene has no promotion panel, panel stays null, and the
    // banner panel is active from the moment it is built.
    alsoInMenu = [this](dw::Runtime& r) {
        banner = &r.createObject("BannerPanel").addComponent<ShowNativeBanner>();
    };
    open();
    advance(1.0f);
    EXPECT_TRUE(AdsReport::banners().empty());
    banner->object().setActive(false);  // closing it is as harmless
    frames(1);
}

}  // namespace
