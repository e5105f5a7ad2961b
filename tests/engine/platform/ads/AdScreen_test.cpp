// The ad screen: full-screen cards hold the game (no game time, no sound, no fingers) and let
// it go on as it was; the interstitial's close button waits 2 s; the rewarded video counts
// down 5 s and rewards only a video watched to the end.

#include "engine/platform/ads/AdScreen.h"

#include <gtest/gtest.h>

#include "StandInRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexts.h"

namespace dw {
namespace {

// The game under the card: a clock in game time and a full-screen button.
struct GameClock : Component {
    float seconds = 0.0f;
    void update() override { seconds += time().deltaTime(); }
};

// Registers two scenes with the same builder, so "next" differs from "game" only in being a fresh
// load with its own clock. Tests open cards through screen(), drive the UI by object name and read
// back what the card shows by path.
class AdScreenTest : public StandInRun {
protected:
    AdScreenTest() {
        rt.scenes().add("game", [](Runtime& r) { build(r); });
        rt.scenes().add("next", [](Runtime& r) { build(r); });
        EXPECT_TRUE(rt.loadSceneNow(0));
        frames(1);
    }
    // Static, so the scene lambdas capture nothing of the fixture. The button is stretched over
    // its parent canvas: a point that no ad covers hits GameButton, which the hit tests below rely
    // on.
    static void build(Runtime& r) {
        r.createObject("Game").addComponent<GameClock>();
        SceneObject& canvas = r.createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& b = r.createObject("GameButton", &canvas.transform());
        b.addComponent<RectTransform>().stretchToParent();
        b.addComponent<Image>();
        b.addComponent<Button>();
    }
    AdScreen& screen() { return host().screen(); }
    // Looks the clock up on each call, because a scene load replaces it; a pointer kept across the
    // load would be stale. The result is dereferenced unchecked, so a scene from build() must be
    // loaded.
    float gameSeconds() { return rt.findObjectOfType<GameClock>()->seconds; }
    UiActionResult click(const char* name) { return rt.service<EventSystem>().clickObject(name); }
    std::string text(const std::string& path) {
        for (const auto& [p, t] : activeUiTexts(rt)) {
            if (p == path) return t;
        }
        return "<none>";
    }

    std::vector<std::string> events;
    // Each callback appends one word to the fixture's list, so a test can compare order and number
    // in one go. The closing word depends on the flag: "closed watched" for true, plain "closed"
    // for false.
    AdScreen::CardEvents record() {
        AdScreen::CardEvents e;
        e.opened = [this] { events.push_back("opened"); };
        e.rewarded = [this] { events.push_back("rewarded"); };
        e.closed = [this](bool watched) {
            events.push_back(watched ? "closed watched" : "closed");
        };
        return e;
    }
};

TEST_F(AdScreenTest, AnInterstitialHoldsTheGameAndLetsItGoOnAsItWas) {
    rt.time().setTimeScale(0.0f);  // a mission window is open
    frames(1);
    // Taken with the scale already at 0, so the sum at the end counts only frames run after the
    // card has gone and the scale is back at 1.
    float before = gameSeconds();
    ASSERT_TRUE(screen().openCard(AdScreen::Format::Interstitial, "AdMob", record()));
    EXPECT_TRUE(rt.service<AudioSystem>().paused());
    EXPECT_TRUE(rt.service<Input>().held());  // keys and sticks do not reach the game
    EXPECT_EQ(text("/AdScreen/AdInterstitial/Panel/Network"), "AdMob");
    EXPECT_EQ(text("/AdScreen/AdInterstitial/Panel/Badge/Label"), "TEST AD");

    // Under the card the game gets no fingers; the close button waits 2 s.
    UiActionResult under = click("GameButton");
    EXPECT_FALSE(under);
    EXPECT_NE(under.reason.find("covered"), std::string::npos) << under.reason;
    // 2 s is 64 frames of 1/32 s; this runs 63, leaving the button one frame short. The remaining
    // 1/32 s still reads "1 s" because the countdown rounds up.
    advance(2.0f - kDt);
    EXPECT_FALSE(click("AdCloseButton"));
    EXPECT_EQ(text("/AdScreen/AdInterstitial/Panel/Countdown"), "Close in 1 s");
    frames(1);
    ASSERT_TRUE(click("AdCloseButton"));
    frames(1);
    EXPECT_FALSE(screen().cardShowing());
    EXPECT_FALSE(rt.service<AudioSystem>().paused());
    EXPECT_FALSE(rt.service<Input>().held());
    // The card's hold and the time scale are separate: closing ends the hold, while the scale
    // stays at the 0 set before the card opened.
    EXPECT_FALSE(rt.time().held());
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 0.0f);  // the window's pause holds on
    rt.time().setTimeScale(1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(gameSeconds(), before + 2 * kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_TRUE(click("GameButton"));
}

TEST_F(AdScreenTest, ASceneLoadedUnderTheCardRunsOnceTheCardCloses) {
    rt.time().setTimeScale(0.0f);
    ASSERT_TRUE(screen().openCard(AdScreen::Format::Interstitial, "Stage Ads", record()));
    rt.loadScene("next");
    rt.time().setTimeScale(1.0f);  // as the next scene's start does
    // 96 frames pass under the card with the scale at 1, yet the new scene's clock must stay at 0:
    // raising the scale does not lift the card's hold.
    advance(3.0f);
    EXPECT_FLOAT_EQ(gameSeconds(), 0.0f);
    ASSERT_TRUE(click("AdCloseButton"));  // the card survived the load
    // The frame that handles the close adds no game time, which is why the four frames after it
    // give exactly 4 * kDt and not 5.
    frames(1);
    frames(4);
    EXPECT_FLOAT_EQ(gameSeconds(), 4 * kDt);
}

TEST_F(AdScreenTest, ARewardedVideoRewardsOnlyWhenItRunsToTheEnd) {
    ASSERT_TRUE(screen().openCard(AdScreen::Format::Rewarded, "AdMob", record()));
    // A second card is refused while one is up. The refused one leaves no trace either: the
    // rewarded panel is still read below, and cards() ends with two entries, not three.
    EXPECT_FALSE(screen().openCard(AdScreen::Format::Interstitial, "AdMob", {}));
    const std::string panel = "/AdScreen/AdRewardedVideo/Panel";
    EXPECT_EQ(text(panel + "/Countdown"), "Reward in 5 s");
    EXPECT_EQ(text(panel + "/AdCloseButton/Label"), "Skip");
    advance(2.5f);
    // 2.5 s of 5 s are left, rounded up to 3. The bar shows the part already played through its
    // right anchor: 2.5 / 5 = 0.5.
    EXPECT_EQ(text(panel + "/Countdown"), "Reward in 3 s");
    auto* fill = rt.find(panel + "/Progress/Fill")->getComponent<RectTransform>();
    EXPECT_NEAR(fill->anchorMax.x, 0.5f, 0.01f);
    ASSERT_TRUE(click("AdCloseButton"));  // skipped half-way
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));

    // Emptied so that the second video's events are compared on their own, without the skipped
    // one's.
    events.clear();
    ASSERT_TRUE(screen().openCard(AdScreen::Format::Rewarded, "AdMob", record()));
    // 159 of the 160 frames that make up 5 s: no reward yet. The next frame completes the video
    // and earns it, while the card stays open until it is clicked.
    advance(5.0f - kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded"}));
    EXPECT_EQ(text(panel + "/Countdown"), "Reward earned");
    EXPECT_EQ(text(panel + "/AdCloseButton/Label"), "Close");
    advance(2.0f);
    ASSERT_TRUE(click("AdCloseButton"));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed watched"}));
    // The list keeps closed cards in the order they opened: the skipped video first, then the one
    // watched to the end. The size is asserted first because the next lines index into it.
    ASSERT_EQ(screen().cards().size(), 2u);
    EXPECT_FALSE(screen().cards()[0].watchedToEnd);
    EXPECT_TRUE(screen().cards()[1].watchedToEnd);
}

TEST_F(AdScreenTest, BannersStayAcrossSceneLoadsAndLeaveTheGameItsFingersElsewhere) {
    // The strip covers x 30 to 280 and y 250 to 300, so (40, 260) lies on it and (640, 500) falls
    // through to the game's button.
    int id = screen().addBanner("AdMob", {{30, 250}, {250, 50}, false});
    frames(1);
    // Hides the fixture's list of the same name for the rest of this test.
    EventSystem& events = rt.service<EventSystem>();
    ASSERT_NE(events.objectAt({40, 260}), nullptr);
    EXPECT_EQ(events.objectAt({40, 260})->name(), "AdBanner");
    EXPECT_EQ(events.objectAt({640, 500})->name(), "GameButton");
    rt.loadScene("next");
    frames(1);
    EXPECT_EQ(events.objectAt({40, 260})->name(), "AdBanner");
    EXPECT_FALSE(rt.time().held());  // a banner holds nothing
    // Takes the id that addBanner returned. The same point must then reach the button of the scene
    // loaded meanwhile, so the strip leaves nothing behind that blocks fingers.
    screen().removeBanner(id);
    frames(1);
    EXPECT_EQ(events.objectAt({40, 260})->name(), "GameButton");
}

}  // namespace
}  // namespace dw
