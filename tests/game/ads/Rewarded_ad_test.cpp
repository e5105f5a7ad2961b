// The rewarded-video button: one request per click, and a click without a sequencer only logs.

#include "game/ads/Rewarded_ad.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "engine/ui/Button.h"

namespace {

using Rewarded_adTest = AdsScene;

TEST_F(Rewarded_adTest, APanelOpenedAndClosedThreeTimesSendsOneRequestPerClick) {
    Rewarded_ad* ad = nullptr;
    alsoInMenu = [&](dw::Runtime& r) {
        dw::SceneObject& o = r.createObject("VideoButton");
        o.addComponent<dw::Button>();
        ad = &o.addComponent<Rewarded_ad>();
        // Picks the entry of the rewarded lists; the same number must come back as the entry of
        // the reported attempt.
        ad->argu = 1;
    };
    open();
    // Gives the networks time to load, since the first attempt is expected to be shown.
    advance(1.0f);
    dw::Button& button = *ad->object().getComponent<dw::Button>();
    // Had each reopening left an extra click listener behind, the three clicks would have sent 2,
    // 3 and 4 requests, 9 in all instead of 3.
    for (int i = 0; i < 3; ++i) {
        ad->object().setActive(false);
        ad->object().setActive(true);
        button.click();
    }
    // An assertion that ends the test, because the lines below index the first attempt.
    ASSERT_EQ(AdsReport::attempts().size(), 3u);
    EXPECT_EQ(AdsReport::attempts()[0].kind, AdsReport::Kind::Rewarded);
    EXPECT_EQ(AdsReport::attempts()[0].entry, 1);
    EXPECT_TRUE(AdsReport::attempts()[0].shown);
}

TEST(Rewarded_adWithoutSequencer, AClickOnlySaysSo) {
    AdsSequence::resetStatics();
    dw::Log::clear();
    dw::Runtime rt;
    dw::SceneObject& o = rt.createObject("VideoButton");
    dw::Button& button = o.addComponent<dw::Button>();
    o.addComponent<Rewarded_ad>();
    // Lets the new components go through a frame before the click.
    rt.step(1.0f / 32.0f);
    button.click();
    EXPECT_TRUE(AdsReport::attempts().empty());
    EXPECT_TRUE(dw::Log::contains("no ad sequencer"));
}

}  // namespace
