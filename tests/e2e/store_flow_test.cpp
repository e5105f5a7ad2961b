// Whole-game runs of the character store: reached from the main menu, buying with stored score,
// playing the bought character, and back to the menu, whose ownership stays its own.

#include <gtest/gtest.h>

#include "DeepwakeRun.h"
#include "SavedGame.h"

namespace e2e {
namespace {

// The store button's click in frame 3 loads the store at the end of that frame; the store starts
// in frame 4.
constexpr long kStore = 3;

TEST(StoreFlow, BuyingTheFirstLockedCharacterSpendsTheScoreAndOwnsIt) {
    DeepwakeRun run;
    saveGame(run.dataDir(), {{"Totalscore", 3000}});
    Report bought = run.play({{kStore, click("StoreButton")},
                              {kStore + 3, click("StoreNextButton")},
                              {kStore + 5, click("StoreBuyButton")}},
                             kStore + 8);
    EXPECT_EQ(bought.sceneName(), "store");
    EXPECT_EQ(bought.setting("Totalscore"), 0);
    EXPECT_EQ(bought.setting("car0"), 1);
    EXPECT_EQ(bought.setting("setTexture"), 1);
    EXPECT_EQ(bought.text("/Canvas/StoreScoreText"), "0");
    EXPECT_TRUE(bought.active("/Canvas/Browsing/StorePlayButton"));
    EXPECT_FALSE(bought.active("/Canvas/Browsing/StoreBuyButton"));

    // The store's play button starts the mission; the main menu still sells the character.
    Report played = run.play({{kStore, click("StoreButton")},
                              {kStore + 3, click("StoreNextButton")},
                              {kStore + 5, click("StorePlayButton")}},
                             kStore + 9);
    EXPECT_EQ(played.sceneName(), "mission");
    Report menu = run.play({{3, click("CharacterButton1")}}, 5);
    EXPECT_TRUE(menu.active("/Canvas/Mainmenu/BuyButton"));
    EXPECT_EQ(menu.text("/Canvas/Mainmenu/Price"), "Price: 3000");
}

TEST(StoreFlow, ShortOfScoreTheOfferOpensAndTheMenuButtonLeads) {
    DeepwakeRun run;
    saveGame(run.dataDir(), {{"Totalscore", 4999}});
    Report offer = run.play({{kStore, click("StoreButton")},
                             {kStore + 3, click("StoreNextButton")},
                             {kStore + 4, click("StoreNextButton")},
                             {kStore + 6, click("StoreBuyButton")}},
                            kStore + 8);
    EXPECT_TRUE(offer.active("/Canvas/StoreWatchVideo"));
    EXPECT_FALSE(offer.active("/Canvas/Browsing"));
    EXPECT_EQ(offer.setting("Totalscore"), 4999);
    EXPECT_EQ(offer.setting("car1", -1), -1);

    Report back = run.play({{kStore, click("StoreButton")}, {kStore + 3, click("StoreMenuButton")}},
                           kStore + 6);
    EXPECT_EQ(back.sceneName(), "mainmenu");
}

}  // namespace
}  // namespace e2e
