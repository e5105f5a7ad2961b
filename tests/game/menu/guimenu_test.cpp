// The main menu: browsing and buying characters, the video offer and its reward, the sound
// toggle, the quit and rate prompts, and play.

#include "game/menu/guimenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/ads/AdStandIns.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsReport.h"
#include "game/ads/AdsSequence.h"
#include "game/common/EventManagerSingleton.h"
#include "game/menu/CharacterSkins.h"

namespace {

// Builds the menu scene in code, loads it into a runtime and calls the menu's handlers directly,
// then checks settings, visible objects, ad records and the log. Stored values and withAds()
// normally come before open(), because build() runs during the load and reads the ads flag there.
// The menu copies the stored score into scorecount on each frame, and buying and rewards work from
// that copy, so a score changed from outside needs a frame before it counts. The ad sequencer's
// statics and the master volume outlive a runtime, so they are reset on both sides of each test.
class MainMenu : public testing::Test {
protected:
    // A power of two is exact in binary, so 32 frames add up to exactly one second; the ad tests
    // count on that.
    static constexpr float kDt = 1.0f / 32.0f;

    MainMenu() {
        AdsSequence::resetStatics();
        dw::Log::clear();
        dw::Log::setEcho(false);
        dw::AudioListener::setVolume(1.0f);
        // Scenes are numbered in the order they are added: open() loads 0, and the play test
        // expects 1. The lambda runs build() again on every load, so a reload gets new objects.
        rt.scenes().add("mainmenu", [this](dw::Runtime& r) { build(r); });
        rt.scenes().add("loading", [](dw::Runtime& r) { r.createObject("LoadingRoot"); });
    }
    ~MainMenu() override {
        AdsSequence::resetStatics();
        dw::AudioListener::setVolume(1.0f);
        // The store page test installs a launcher that refers to one of its local variables, so it
        // must not stay in place after the test.
        dw::LinkOpener::setLauncher({});
    }

    guimenu& open() {
        EXPECT_TRUE(rt.loadSceneNow(0)) << rt.lastSceneError();
        // The first frame lets the menu start and read the stored score before a test calls its
        // handlers.
        frames(1);
        return *rt.findObjectOfType<guimenu>();
    }
    /// The menu scene also holds an ad sequencer on stand-in networks that fill every load
    /// after 1 s: entry 0 an AdMob interstitial, entry 3 an AdMob rewarded video.
    void withAds() {
        // This must be set before open(), since build() decides by it whether the scene gets an ad
        // sequencer.
        ads = true;
        dw::AdStandInConfig config;
        config.flushCallbacks = true;
        rt.service<dw::AdStandIns>().configure(config);
    }
    dw::AdScreen& adScreen() { return rt.service<dw::AdStandIns>().screen(); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) rt.step(kDt);
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }
    // An object counts as shown only if its parents are active too, so hiding the Mainmenu panel
    // hides the buttons below it. A name that is not in the scene counts as not shown.
    bool shown(const char* name) {
        dw::SceneObject* o = rt.findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    // The name must belong to a button of the built scene, as there is no check for null.
    dw::Button& button(const char* name) {
        return *rt.findIncludingInactive(name)->getComponent<dw::Button>();
    }
    std::string key(int position) {
        // The menu keeps ownership under the skin's name with the type behind it, the text that
        // the texture's toString() gives in the store tests.
        return std::string(CharacterSkins::names()[position]) + " (Texture2D)";
    }
    std::shared_ptr<dw::Texture2D> previewTexture() {
        return rt.findIncludingInactive("Preview")
            ->getComponent<dw::MeshRenderer>()
            ->material()
            .mainTexture;
    }

    dw::Runtime rt;
    bool ads = false;

private:
    void build(dw::Runtime& r) {
        if (ads) {
            auto& s = r.createObject("AdsSequence").addComponent<AdsSequence>();
            // The entries are found by index: 0 is asked for on play and 3 by the video offer, so
            // the array needs four places although 1 and 2 stay empty.
            s.scenesArray.resize(4);
            s.scenesArray[0].interstialScene.interstitialAndVideoDetails = {
                MyInterstitialAdsMediation::ADMOBINTERSTITIAL};
            s.scenesArray[3].rewardedScene.RewardedVideoDetails = {
                MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO};
        }
        guimenu& m = r.createObject("Menu").addComponent<guimenu>();
        dw::SceneObject& panel = r.createObject("Mainmenu");
        m.Mainmenu = panel;
        // Every button of the menu hangs below the Mainmenu panel and carries an image. Whether it
        // is visible, enabled and interactable are three separate states, and the tests check them
        // separately.
        auto makeButton = [&](const char* name, dw::Transform* parent) -> dw::Button& {
            dw::SceneObject& o = r.createObject(name, parent);
            o.addComponent<dw::Image>();
            return o.addComponent<dw::Button>();
        };
        m.play = makeButton("PlayButton", &panel.transform());
        m.more = makeButton("MoreButton", &panel.transform());
        m.rate = makeButton("RateButton", &panel.transform());
        m.exit = makeButton("ExitButton", &panel.transform());
        dw::Button& volume = makeButton("VolumeButton", &panel.transform());
        volume.getComponent<dw::Image>()->sprite = dw::Resources::get<dw::Sprite>("on");
        m.volumeBtn = volume;
        m.buybtn = makeButton("BuyButton", &panel.transform()).object();
        m.prices = r.createObject("Price", &panel.transform()).addComponent<dw::Text>();
        // Both prompts are created active, so it is the menu's own start that has to hide them.
        m.quitMenu = r.createObject("QuitMenu");
        m.rateUs = r.createObject("RateUs");
        dw::SceneObject& offer = r.createObject("WatchVideo");
        offer.setActive(false);
        m.watchVideo = offer;
        m.Player = r.createObject("Preview").addComponent<dw::MeshRenderer>();
        // Textures and prices run in step by position: 0 is free, 1 costs 3000, 2 costs 5000 and 3
        // costs 7000. Position 4 is therefore the first one past both lists.
        for (std::string_view name : CharacterSkins::names())
            m.Playertexture.push_back(dw::Resources::get<dw::Texture2D>(name));
        m.playerprices = {"Free", "3000", "5000", "7000"};
    }
};

TEST_F(MainMenu, StartHidesThePromptsAndTheBuyButtonAndRunsTime) {
    rt.time().setTimeScale(0.0f);  // as a paused mission leaves it
    // The events are static, so the count has to start from zero for the single call below to mean
    // this one load.
    EventManagerSingleton::resetEvents();
    guimenu& m = open();
    EXPECT_EQ(EventManagerSingleton::OnMainMenuStart.invokeCount(), 1);
    EXPECT_EQ(rt.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("QuitMenu"));
    EXPECT_FALSE(shown("RateUs"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_TRUE(shown("Mainmenu"));
    settings().setInt("Totalscore", 1234);
    frames(1);
    EXPECT_EQ(m.scorecount, 1234);
}

TEST_F(MainMenu, ExactlyThePriceBuysTheCharacter) {
    // The score equals the price, so the sale must accept equality: 3000 - 3000 leaves 0.
    settings().setInt("Totalscore", 3000);
    guimenu& m = open();
    m.textures(1);
    EXPECT_FALSE(button("PlayButton").interactable);
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_TRUE(shown("Price"));
    EXPECT_EQ(rt.findIncludingInactive("Price")->getComponent<dw::Text>()->text, "3000");
    EXPECT_EQ(previewTexture(), m.Playertexture[1]);

    // One purchase writes three keys, the score, the ownership and the selection, and unlocks play
    // without a new call to textures().
    m.Buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 0);
    EXPECT_EQ(settings().getInt(key(1)), 1);
    EXPECT_EQ(settings().getInt("setTexture"), 1);
    EXPECT_TRUE(button("PlayButton").interactable);
    EXPECT_FALSE(shown("Price"));
    EXPECT_TRUE(shown("Mainmenu"));

    // Pressing buy again finds it owned and charges nothing.
    settings().setInt("Totalscore", 500);
    // The frame brings the new 500 into scorecount, which is what Buy() works from.
    frames(1);
    m.Buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 500);
}

TEST_F(MainMenu, TooLittleScoreOpensTheVideoOfferAndChargesNothing) {
    // One point short of the price of 3000. The offer replaces the main panel, and neither score
    // nor ownership changes.
    settings().setInt("Totalscore", 2999);
    guimenu& m = open();
    m.textures(1);
    m.Buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 2999);
    EXPECT_EQ(settings().getInt(key(1)), 0);
    EXPECT_TRUE(shown("WatchVideo"));
    EXPECT_FALSE(shown("Mainmenu"));
    EXPECT_FALSE(button("PlayButton").interactable);

    m.Nowatch();
    EXPECT_TRUE(shown("Mainmenu"));
    EXPECT_FALSE(shown("WatchVideo"));

    m.Buy();
    m.watch();  // no ad sequencer: the offer closes and the main panel is back
    EXPECT_FALSE(shown("WatchVideo"));
    EXPECT_TRUE(shown("Mainmenu"));
}

TEST_F(MainMenu, TheVideoOfferShowsAVideoThatPaysWhenWatchedAndTheMainPanelIsBackAfterIt) {
    withAds();
    settings().setInt("Totalscore", 2999);
    guimenu& m = open();
    frames(32);  // the rewarded video has loaded
    m.textures(1);
    m.Buy();
    m.watch();
    ASSERT_TRUE(adScreen().cardShowing());
    EXPECT_TRUE(shown("Mainmenu"));  // under the video, there when it closes
    ASSERT_EQ(AdsReport::attempts().size(), 1u);
    EXPECT_EQ(AdsReport::attempts()[0].entry, 3);
    EXPECT_EQ(AdsReport::attempts()[0].kind, AdsReport::Kind::Rewarded);
    // Five seconds count as watched here, while the skip test below closes its card after two and
    // gets nothing.
    frames(5 * 32);
    adScreen().closeCard();
    // This frame carries the reward and brings it into scorecount, without which the purchase
    // below would still see 2999.
    frames(1);
    // The reward is 300: 2999 + 300 = 3299, and the purchase for 3000 then leaves 299.
    EXPECT_EQ(settings().getInt("Totalscore"), 3299);
    EXPECT_TRUE(shown("Mainmenu"));
    EXPECT_FALSE(shown("WatchVideo"));
    m.Buy();  // now affordable
    EXPECT_EQ(settings().getInt(key(1)), 1);
    EXPECT_EQ(settings().getInt("Totalscore"), 299);
}

TEST_F(MainMenu, AVideoSkippedOrNotThereGrantsNothingAndTheMainPanelIsBack) {
    withAds();
    settings().setInt("Totalscore", 100);
    guimenu& m = open();
    m.textures(1);
    m.Buy();
    // With no video ready the offer has to give way to the main panel at once, or the player would
    // be left without a menu.
    m.watch();  // nothing has loaded yet
    EXPECT_FALSE(adScreen().cardShowing());
    EXPECT_TRUE(shown("Mainmenu"));
    frames(32);
    m.Buy();
    m.watch();
    ASSERT_TRUE(adScreen().cardShowing());
    frames(2 * 32);
    adScreen().closeCard();  // skipped
    // Five more seconds would bring out a reward that arrived late for the skipped card.
    frames(5 * 32);
    EXPECT_EQ(settings().getInt("Totalscore"), 100);
    EXPECT_TRUE(shown("Mainmenu"));
}

TEST_F(MainMenu, TheRewardIsHeardOnlyWhileTheMenuIsEnabled) {
    settings().setInt("Totalscore", 100);
    guimenu& m = open();
    // The event is static, so the menu has to drop its handler when disabled and take it up again
    // when enabled. The result of 400 also shows that it is attached once: two handlers would both
    // work from the score of the last frame, so compare the disabled case, where the score stays
    // at 100.
    m.setEnabled(false);
    AdsSequence::onRewardedVideoAdCompletedEvent.invoke();
    EXPECT_EQ(settings().getInt("Totalscore"), 100);
    m.setEnabled(true);
    AdsSequence::onRewardedVideoAdCompletedEvent.invoke();
    EXPECT_EQ(settings().getInt("Totalscore"), 400);
}

TEST_F(MainMenu, BrowsingRecordsTheSelectionEvenWhenLocked) {
    guimenu& m = open();
    // Looking at a locked character already stores it as the selection; the lock shows in the play
    // button, which stays unusable until the character is bought or a playable one is chosen.
    m.textures(2);
    EXPECT_EQ(settings().getInt("setTexture"), 2);
    EXPECT_FALSE(button("PlayButton").interactable);
    m.textures(0);
    EXPECT_EQ(settings().getInt("setTexture"), 0);
    EXPECT_TRUE(button("PlayButton").interactable);
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("Price"));
    EXPECT_EQ(previewTexture(), m.Playertexture[0]);
}

TEST_F(MainMenu, AnOwnedCharacterIsPlayableAtOnce) {
    settings().setInt(key(3), 1);
    guimenu& m = open();
    m.textures(3);
    EXPECT_TRUE(button("PlayButton").interactable);
    EXPECT_FALSE(shown("Price"));
    EXPECT_EQ(settings().getInt("setTexture"), 3);
    // The price is still read for an owned character, though its text is hidden.
    EXPECT_EQ(m.price, 7000);
}

TEST_F(MainMenu, APositionPastTheListKeepsTheLastPriceAndSellsNothing) {
    settings().setInt("Totalscore", 9000);
    guimenu& m = open();
    m.textures(2);
    // Position 4 has neither price nor texture: index moves there, while price keeps the 5000 of
    // position 2. The score of 9000 would cover that, so it is the lack of a texture that stops
    // the sale.
    m.textures(4);
    EXPECT_EQ(m.price, 5000);
    EXPECT_EQ(m.index, 4);
    m.Buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 9000);
    EXPECT_TRUE(dw::Log::contains("character 4 has no texture"));
}

TEST_F(MainMenu, OwnershipIsKeptByTextureNotByTheStoresKeys) {
    // In the store car0 marks position 1 as owned, but the menu looks under the texture's key and
    // keeps the character locked.
    settings().setInt("car0", 1);
    guimenu& m = open();
    m.textures(1);
    EXPECT_FALSE(button("PlayButton").interactable);
}

TEST_F(MainMenu, EachCompletedVideoAddsTheRewardToTheScoreOfTheLastFrame) {
    settings().setInt("Totalscore", 100);
    guimenu& m = open();
    // The reward is added to scorecount, not to the stored value: 100 becomes 400, and after a
    // frame 700. The last two calls share one frame and both compute 700 + 300, so the result is
    // 1000 and not 1300.
    m.ShowRewardedAd();
    frames(1);
    m.ShowRewardedAd();
    EXPECT_EQ(settings().getInt("Totalscore"), 700);
    frames(1);
    m.ShowRewardedAd();
    m.ShowRewardedAd();  // the same frame: both write the same score
    EXPECT_EQ(settings().getInt("Totalscore"), 1000);
}

TEST_F(MainMenu, TheVideoRewardStopsAtTheLargestScore) {
    // Adding 300 would pass the largest 32-bit int by 253. Signed overflow is undefined in C++, so
    // the sum has to be capped before it is stored.
    settings().setInt("Totalscore", 2147483600);
    guimenu& m = open();
    m.ShowRewardedAd();
    EXPECT_EQ(settings().getInt("Totalscore"), 2147483647);
}

TEST_F(MainMenu, TheSoundToggleSwitchesTheMasterVolumeAndTheButtonPicture) {
    guimenu& m = open();
    auto* image = rt.findIncludingInactive("VolumeButton")->getComponent<dw::Image>();
    m.triggerAudio();
    EXPECT_EQ(dw::AudioListener::volume(), 0.0f);
    EXPECT_EQ(image->sprite->name(), "off");
    m.triggerAudio();
    EXPECT_EQ(dw::AudioListener::volume(), 1.0f);
    EXPECT_EQ(image->sprite->name(), "on");

    // Off lasts across scene loads; the reloaded button shows what its scene gives it.
    m.triggerAudio();
    // The reload builds a new button, so the image pointer from above is not used again and the
    // button is looked up afresh.
    ASSERT_TRUE(rt.loadSceneNow(0));
    frames(1);
    EXPECT_EQ(dw::AudioListener::volume(), 0.0f);
    EXPECT_EQ(rt.findIncludingInactive("VolumeButton")->getComponent<dw::Image>()->sprite->name(),
              "on");
}

TEST_F(MainMenu, TheQuitPromptMakesTheMainButtonsInertUntilNo) {
    guimenu& m = open();
    m.ExitGame();
    EXPECT_TRUE(shown("QuitMenu"));
    EXPECT_FALSE(shown("Mainmenu"));
    // Hiding the panel is not the whole effect: each button component is switched off as well, and
    // NoPress() has to switch all five on again.
    for (const char* b : {"PlayButton", "RateButton", "MoreButton", "ExitButton", "VolumeButton"}) {
        EXPECT_FALSE(button(b).enabled()) << b;
    }
    m.NoPress();
    EXPECT_FALSE(shown("QuitMenu"));
    EXPECT_TRUE(shown("Mainmenu"));
    for (const char* b : {"PlayButton", "RateButton", "MoreButton", "ExitButton", "VolumeButton"}) {
        EXPECT_TRUE(button(b).enabled()) << b;
    }
    m.ExitGame();
    m.YesPress();
    // Quitting is a request noted by the runtime, so the test can read it and end normally.
    EXPECT_TRUE(rt.quitRequested());
}

TEST_F(MainMenu, TheBackKeyAsksForARatingBeforeTheQuitPrompt) {
    open();
    // The key goes through the input service, so this covers the menu's own frame update and not
    // just a handler. Declining to rate leads on to the quit prompt, not back to the menu.
    rt.service<dw::Input>().setKey(dw::KeyCode::Escape, true);
    frames(1);
    EXPECT_TRUE(shown("RateUs"));
    EXPECT_FALSE(shown("Mainmenu"));
    EXPECT_FALSE(button("PlayButton").enabled());

    rt.findObjectOfType<guimenu>()->noRate();
    EXPECT_FALSE(shown("RateUs"));
    EXPECT_TRUE(shown("QuitMenu"));
}

TEST_F(MainMenu, StorePagesOpenTheSceneLinks) {
    std::vector<std::string> opened;
    dw::LinkOpener::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    guimenu& m = open();
    // The scene built here sets no links, so the test gives the menu its own after opening.
    m.gameLink = "https://deepwake.example/game";
    m.makerLink = "https://deepwake.example/more";
    m.rateWindow();
    m.rateNow();
    m.More();
    m.moreApps();
    EXPECT_EQ(opened, (std::vector<std::string>{m.gameLink, m.gameLink, m.makerLink}));
}

TEST_F(MainMenu, PlayLoadsTheLoadingSceneAndAsksForTheInterstitialOfPlay) {
    withAds();
    guimenu& m = open();
    frames(32);
    m.PlayGame();
    // The ad is asked for during PlayGame() itself, before the scene changes, so the attempt is on
    // record without a further frame.
    ASSERT_EQ(AdsReport::attempts().size(), 1u);
    EXPECT_EQ(AdsReport::attempts()[0].entry, 0);
    EXPECT_TRUE(AdsReport::attempts()[0].shown);
    frames(1);
    // The scene changes on the next frame, and the card must outlast the objects of the scene that
    // asked for it.
    EXPECT_EQ(rt.currentSceneIndex(), 1);
    EXPECT_TRUE(adScreen().cardShowing());  // over the next scene
}

}  // namespace
