// Whole-game runs of the menus: launch, play through the loading scene into mission 1, the quit
// prompt, and a second launch on the same data folder.

#include <gtest/gtest.h>

#include "DeepwakeRun.h"
#include "PlayScript.h"

namespace e2e {
namespace {

// The play button's click in frame 3 loads the loading scene at the end of that frame; the
// loading scene's start in frame 4 asks for the mission, which starts in frame 5.

TEST(GameFlow, PlayGoesThroughTheLoadingSceneToMissionOne) {
    DeepwakeRun run;
    Report menu = run.play({}, 2);
    EXPECT_EQ(menu.sceneName(), "mainmenu");
    EXPECT_TRUE(menu.active("/Canvas/MainButtons/PlayButton"));
    EXPECT_FALSE(menu.active("/Canvas/QuitMenu"));

    Report loading = run.play({{kPlay, click("PlayButton")}}, kPlay);
    EXPECT_EQ(loading.sceneName(), "loading");
    EXPECT_EQ(loading.text("/Canvas/LoadingText"), "Loading the coast...");

    Report mission = run.play({{kPlay, click("PlayButton")}}, kPlay + 10);
    EXPECT_EQ(mission.sceneName(), "mission");
    EXPECT_EQ(mission.setting("Level"), 1);
    EXPECT_EQ(mission.setting("StartLevel"), 2);
    EXPECT_EQ(mission.text("/HUD/MissionTexts/Mission1"),
              "Mission 1: Find the two diamonds hidden on the sea floor.");
    EXPECT_EQ(mission.text("/HUD/MissionTexts/Mission2"), "<none>");
    EXPECT_TRUE(mission.active("/Diamonds/Diamond0"));
    EXPECT_TRUE(mission.active("/Diamonds/Diamond1"));
    EXPECT_TRUE(mission.active("/Enemies/02_BeachHumansA"));
    EXPECT_FALSE(mission.active("/Enemies/00_Mermaids"));
    EXPECT_FALSE(mission.active("/Windows/Success"));
    EXPECT_EQ(mission.text("/HUD/ScoreText"), "0");
    EXPECT_EQ(mission.timeScale(), 1.0);
    EXPECT_EQ(mission.tally("diamond"), 0);
    EXPECT_FALSE(mission.flag("playerdead"));
}

TEST(GameFlow, TheQuitPromptHoldsTheMenuUntilNoAndQuitsOnYes) {
    DeepwakeRun run;
    // While the prompt is open the play button does not react.
    Report prompt = run.play({{3, click("ExitButton")}, {6, click("PlayButton")}}, 20);
    EXPECT_EQ(prompt.sceneName(), "mainmenu");
    EXPECT_TRUE(prompt.active("/Canvas/QuitMenu"));
    EXPECT_FALSE(prompt.active("/Canvas/Mainmenu"));
    EXPECT_TRUE(prompt.active("/Canvas/MainButtons/PlayButton"));

    Report stay =
        run.play({{3, click("ExitButton")}, {6, click("NoButton")}, {9, click("PlayButton")}}, 20);
    EXPECT_EQ(stay.sceneName(), "mission");

    Report quit = run.play({{3, click("ExitButton")}, {6, click("YesButton")}}, 600);
    EXPECT_EQ(quit.frames(), 6);
    EXPECT_EQ(quit.sceneName(), "mainmenu");
}

TEST(GameFlow, ALockedCharacterShowsItsPriceAndOffersAVideoWhenShortOfScore) {
    DeepwakeRun run;
    Report browsed = run.play({{3, click("CharacterButton2")}}, 5);
    EXPECT_EQ(browsed.text("/Canvas/Mainmenu/Price"), "Price: 5000");
    EXPECT_TRUE(browsed.active("/Canvas/Mainmenu/BuyButton"));
    EXPECT_EQ(browsed.setting("setTexture"), 2);

    // Locked, so play does not start; buying with no score opens the video offer.
    Report offer = run.play(
        {{3, click("CharacterButton2")}, {5, click("PlayButton")}, {7, click("BuyButton")}}, 10);
    EXPECT_EQ(offer.sceneName(), "mainmenu");
    EXPECT_TRUE(offer.active("/Canvas/WatchVideo"));
    EXPECT_FALSE(offer.active("/Canvas/Mainmenu"));
    EXPECT_EQ(offer.setting("Totalscore", 0), 0);

    Report back = run.play({{3, click("CharacterButton2")},
                            {5, click("BuyButton")},
                            {7, click("NoWatchButton")},
                            {9, click("CharacterButton0")},
                            {11, click("PlayButton")}},
                           14);
    EXPECT_EQ(back.setting("setTexture"), 0);
    EXPECT_EQ(back.sceneName(), "mission");
}

}  // namespace
}  // namespace e2e
