// The interstitial button: one request per click, however often its panel opens and closes,
// and none without a sequencer.

#include "game/ads/Ad.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "engine/ui/Button.h"

namespace {

using AdTest = AdsScene;

TEST_F(AdTest, APanelOpenedAndClosedThreeTimesSendsOneRequestPerClick) {
    Ad* ad = nullptr;
    // Has to be set before open(), because the menu scene's builder calls it while the scene
    // loads.
    alsoInMenu = [&](dw::Runtime& r) {
        dw::SceneObject& o = r.createObject("AdButton");
        o.addComponent<dw::Button>();
        ad = &o.addComponent<Ad>();
        ad->argu = 2;
    };
    open();
    dw::Button& button = *ad->object().getComponent<dw::Button>();
    for (int i = 0; i < 3; ++i) {
        ad->object().setActive(false);
        ad->object().setActive(true);
    }
    // Three rounds of disabling and enabling leave a single listener; if they piled up, each click
    // would send several requests.
    EXPECT_EQ(button.onClick.listenerCount(), 1);
    button.click();
    button.click();
    ASSERT_EQ(AdsReport::attempts().size(), 2u);
    // The entry is the button's argu, set to 2 above.
    EXPECT_EQ(AdsReport::attempts()[0].entry, 2);
    EXPECT_EQ(AdsReport::attempts()[0].kind, AdsReport::Kind::Interstitial);
}

TEST(AdWithoutSequencer, AClickDoesNothing) {
    // Clears the static state first, so that no sequencer from an earlier test can answer the
    // click. The step then gives Ad its first frame before the button is used.
    AdsSequence::resetStatics();
    dw::Runtime rt;
    dw::SceneObject& o = rt.createObject("AdButton");
    dw::Button& button = o.addComponent<dw::Button>();
    o.addComponent<Ad>();
    rt.step(1.0f / 32.0f);
    button.click();
    EXPECT_TRUE(AdsReport::attempts().empty());
}

}  // namespace
