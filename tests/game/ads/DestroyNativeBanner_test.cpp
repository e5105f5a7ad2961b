// The close-banner button: banners and promotion go, and without a sequencer a click only says
// so.

#include "game/ads/DestroyNativeBanner.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "PromotionPanelFake.h"
#include "engine/ui/Button.h"

namespace {

using DestroyNativeBannerTest = AdsScene;

// The click is expected to leave the banner destroyed, the promotion hidden exactly once and two
// "destroyed" entries in the log, so both ways of removing banners must run for one click.
TEST_F(DestroyNativeBannerTest, AClickRemovesTheBannersAndHidesThePromotion) {
    settings().setString("ID_2", "banner-unit");
    PromotionPanelFake* panel = nullptr;
    dw::Button* button = nullptr;
    // Set before open(), because panel and button stay null until this hook has run while the
    // scene is being built.
    alsoInMenu = [&](dw::Runtime& r) {
        panel = &r.createObject("Promo").addComponent<PromotionPanelFake>();
        dw::SceneObject& o = r.createObject("CloseBanner");
        button = &o.addComponent<dw::Button>();
        o.addComponent<DestroyNativeBanner>();
    };
    AdsSequence& s = open();
    s.ShowBannerAds(0);
    advance(1.0f);
    ASSERT_EQ(screen().banners().size(), 1u);
    // Emptied after the banner is up, so that the count of "destroyed" below covers the click
    // alone.
    dw::Log::clear();
    button->click();
    frames(1);
    EXPECT_TRUE(screen().banners()[0].destroyed);
    EXPECT_EQ(panel->hides, 1);
    EXPECT_EQ(dw::Log::count("destroyed"), 2u);  // once by the button, once by NativeDestroy
}

TEST(DestroyNativeBannerWithoutSequencer, AClickOnlySaysSo) {
    // The sequencer instance is static, so one left by an earlier test could otherwise answer the
    // click.
    AdsSequence::resetStatics();
    dw::Log::clear();
    dw::Runtime rt;
    dw::SceneObject& o = rt.createObject("CloseBanner");
    dw::Button& button = o.addComponent<dw::Button>();
    o.addComponent<DestroyNativeBanner>();
    rt.step(1.0f / 32.0f);
    button.click();
    EXPECT_TRUE(dw::Log::contains("no ad sequencer"));
}

}  // namespace
