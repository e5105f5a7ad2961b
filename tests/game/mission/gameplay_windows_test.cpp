// The mission controller's windows: success after the 3-second wait, the next mission, the
// fail window and restart, pause and resume (by button and by losing focus), the main menu.

#include "MissionScene.h"
#include "engine/gui/GuiCommand.h"
#include "engine/gui/GuiPass.h"
#include "engine/platform/LinkOpener.h"
#include "game/ads/AdsReport.h"
#include "game/ads/AdsSequence.h"
#include "game/common/EventManagerSingleton.h"
#include "game/mission/AllMissionsNotice.h"

namespace {

using MissionWindows = MissionScene;

TEST_F(MissionWindows, TheGoalOpensTheSuccessWindowThreeSecondsLaterWithTheBonus) {
    storedLevel(2, 500);
    gameplay& g = startMission();
    gameplay::human = 2;
    gameplay::Isdead = true;
    frames(1);
    EXPECT_EQ(g.j, 1);
    EXPECT_EQ(settings().getInt("Totalscore"), 800);  // the take bonus

    advance(3.0f - kDt);
    EXPECT_FALSE(shown("Success"));
    EXPECT_EQ(timeScale(), 1.0f);
    frames(1);
    EXPECT_TRUE(shown("Success"));
    EXPECT_EQ(settings().getInt("Totalscore"), 1100);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(shown("Map"));
    EXPECT_FALSE(shown("cfpp"));
    EXPECT_FALSE(shown("AllCanvases"));

    // The score display catches up in the next frame; the routine ran once only.
    frames(5);
    EXPECT_EQ(text("ScoreText"), "1100");
    EXPECT_EQ(settings().getInt("Totalscore"), 1100);
}

TEST_F(MissionWindows, CompleteMissionStartsTheNextMissionWithTheTalliesAtZero) {
    storedLevel(1);
    startMission();
    gameplay::diamond = 2;
    advance(3.0f + 2 * kDt);
    ASSERT_TRUE(shown("Success"));

    controller().CompleteMission();
    EXPECT_EQ(settings().getInt("Level"), 2);
    frames(1);  // the reload happens at the end of the frame, the new start in the next one
    EXPECT_EQ(rt.currentSceneIndex(), gameplay::kMissionScene);
    frames(1);
    gameplay& next = controller();
    EXPECT_EQ(next.Currentlevel, 2);
    EXPECT_EQ(next.j, 0);
    EXPECT_EQ(gameplay::diamond, 0);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown("Success"));
    EXPECT_TRUE(shown("Mission2"));
    EXPECT_TRUE(shown("Enemy6"));
}

TEST_F(MissionWindows, CompletingTheTwelfthMissionStoresLevelThirteenAndPlaysMissionOne) {
    storedLevel(12);
    startMission();
    gameplay::fish = 2;
    gameplay::shark = 2;
    advance(3.0f + 2 * kDt);
    ASSERT_TRUE(shown("Success"));
    controller().CompleteMission();
    frames(2);
    EXPECT_EQ(settings().getInt("Level"), 13);
    EXPECT_EQ(controller().Currentlevel, 1);
    EXPECT_TRUE(shown("Diamond1"));
}

// The words of the notice that the GUI pass of the last frame drew, or "" without one.
std::string noticeOnScreen(dw::Runtime& rt) {
    for (const dw::GuiCommand& c : rt.service<dw::GuiPass>().lastFrame()) {
        if (c.text == AllMissionsNotice::kText) return c.text;
    }
    return "";
}

TEST_F(MissionWindows, WinningTheTwelfthMissionSaysAllMissionsAreCompleteOnceOverMissionOne) {
    rt.service<dw::GuiPass>();
    storedLevel(12);
    startMission();
    gameplay::fish = 2;
    gameplay::shark = 2;
    advance(3.0f + 2 * kDt);
    ASSERT_TRUE(shown("Success"));
    EXPECT_EQ(noticeOnScreen(rt), "") << "not before the button";
    controller().CompleteMission();
    frames(2);
    ASSERT_EQ(controller().Currentlevel, 1);
    EXPECT_EQ(noticeOnScreen(rt), AllMissionsNotice::kText) << "over the first mission's start";
    EXPECT_EQ(timeScale(), 1.0f);

    // It goes after its seconds, also while the game stands paused.
    controller().exit();
    advance(static_cast<float>(AllMissionsNotice::kSeconds) - 4 * kDt);
    EXPECT_EQ(noticeOnScreen(rt), AllMissionsNotice::kText);
    frames(6);
    EXPECT_EQ(noticeOnScreen(rt), "");
    EXPECT_EQ(rt.findIncludingInactive(AllMissionsNotice::kObjectName), nullptr);

    // Playing mission 1 again at level 13 says nothing more.
    controller().Restart();
    frames(3);
    EXPECT_EQ(controller().Currentlevel, 1);
    EXPECT_EQ(noticeOnScreen(rt), "");
}

TEST_F(MissionWindows, OnlyTheEndOfARoundOfTwelveSaysAllMissionsAreComplete) {
    rt.service<dw::GuiPass>();
    struct Case {
        int level;
        bool notice;
    };
    // Level 24 is the twelfth mission of the second round; 13 the first mission of it.
    for (const Case& c : {Case{1, false}, Case{11, false}, Case{13, false}, Case{24, true}}) {
        SCOPED_TRACE(c.level);
        storedLevel(c.level);
        startMission();
        controller().CompleteMission();
        frames(2);
        EXPECT_EQ(noticeOnScreen(rt) == AllMissionsNotice::kText, c.notice);
        if (dw::SceneObject* notice = rt.findIncludingInactive(AllMissionsNotice::kObjectName))
            rt.destroy(*notice);
        frames(1);
    }
}

TEST_F(MissionWindows, TheSuccessBonusAndTheNextLevelStopAtTheLargestInt) {
    storedLevel(2147483647, 2147483000);
    startMission();
    ASSERT_EQ(controller().Currentlevel,
              7);  // level 2147483647 is the seventh mission of its round
    gameplay::human = 3;
    advance(3.0f + 2 * kDt);
    ASSERT_TRUE(shown("Success"));
    EXPECT_EQ(settings().getInt("Totalscore"), 2147483300);
    controller().CompleteMission();
    EXPECT_EQ(settings().getInt("Level"), 2147483647);
    frames(2);
    EXPECT_EQ(controller().Currentlevel, 7);

    settings().setInt("Totalscore", 2147483600);
    gameplay::human = 3;
    advance(3.0f + 2 * kDt);
    ASSERT_TRUE(shown("Success"));
    EXPECT_EQ(settings().getInt("Totalscore"), 2147483647);
}

TEST_F(MissionWindows, AGoalMetWithLessThanFourSecondsLeftFailsDuringTheWait) {
    limits[3] = 5.0f;
    storedLevel(4);
    startMission();
    advance(1.5f);  // 3.47 s left
    gameplay::shark = 1;
    gameplay::fish = 2;
    frames(1);
    ASSERT_EQ(controller().j, 1);
    advance(3.0f);
    EXPECT_TRUE(shown("Fail"));
    EXPECT_FALSE(shown("Success"));
    EXPECT_EQ(timeScale(), 0.0f);
    frames(200);
    EXPECT_FALSE(shown("Success"));
}

// Listens to the hub's mission events and writes down what it heard.
struct HubLog {
    HubLog() {
        EventManagerSingleton::resetEvents();
        EventManagerSingleton::OnAnyLevelStarted.addListener([this] { heard.push_back("start"); });
        EventManagerSingleton::OnLevelStarted.addListener(
            [this](int level) { heard.push_back("start " + std::to_string(level)); });
        EventManagerSingleton::OnAnyLevelCompleted.addListener(
            [this] { heard.push_back("completed"); });
        EventManagerSingleton::OnLevelCompleted.addListener(
            [this](int level) { heard.push_back("completed " + std::to_string(level)); });
        EventManagerSingleton::OnLevelWon.addListener([this] { heard.push_back("won"); });
        EventManagerSingleton::OnLevelLose.addListener([this] { heard.push_back("lost"); });
    }
    ~HubLog() { EventManagerSingleton::resetEvents(); }
    std::vector<std::string> heard;
};

TEST_F(MissionWindows, TheHubHearsTheMissionStartItsWinAndItsLossOnce) {
    HubLog hub;
    storedLevel(2);
    startMission();
    EXPECT_EQ(hub.heard, (std::vector<std::string>{"start", "start 2"}));
    gameplay::human = 2;
    advance(3.0f + 2 * kDt);
    ASSERT_TRUE(shown("Success"));
    EXPECT_EQ(hub.heard,
              (std::vector<std::string>{"start", "start 2", "completed", "completed 2", "won"}));

    hub.heard.clear();
    limits[1] = 1.0f;
    controller().Restart();
    frames(2);
    advance(2.0f);
    ASSERT_TRUE(shown("Fail"));
    frames(10);  // the clock stays at 0 and the fail window is opened again every frame
    EXPECT_EQ(hub.heard, (std::vector<std::string>{"start", "start 2", "lost"}));
}

TEST_F(MissionWindows, RestartReplaysTheSameMissionWithTheScoreKept) {
    limits[4] = 2.0f;
    storedLevel(5, 900);
    startMission();
    gameplay::shark = 0;
    gameplay::Isdead = true;
    advance(2.0f);
    ASSERT_TRUE(shown("Fail"));
    EXPECT_EQ(settings().getInt("Totalscore"), 1200);

    controller().Restart();
    frames(1);
    EXPECT_EQ(rt.currentSceneIndex(), gameplay::kMissionScene);
    EXPECT_EQ(settings().getInt("Level"), 5);
    EXPECT_EQ(settings().getInt("Totalscore"), 1200);
    frames(1);
    EXPECT_EQ(controller().Currentlevel, 5);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown("Fail"));
    EXPECT_TRUE(shown("AllCanvases"));
}

TEST_F(MissionWindows, MainMenuLoadsTheFirstScene) {
    startMission();
    controller().failwind();
    controller().mainmenu();
    frames(1);
    EXPECT_EQ(rt.currentSceneIndex(), gameplay::kMainMenuScene);
    EXPECT_NE(rt.find("MenuRoot"), nullptr);
}

TEST_F(MissionWindows, PauseStopsTheWorldAndResumeGoesOn) {
    storedLevel(3);
    gameplay& g = startMission();
    frames(10);
    float clock = g.totalTime[2];
    g.exit();
    EXPECT_TRUE(shown("Pause"));
    EXPECT_FALSE(shown("cfpp"));
    EXPECT_FALSE(shown("AllCanvases"));
    EXPECT_FALSE(shown("Map"));
    EXPECT_FALSE(healthBar().enabled());
    EXPECT_EQ(timeScale(), 0.0f);
    frames(50);
    EXPECT_FLOAT_EQ(g.totalTime[2], clock);

    g.Resume();
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(shown("cfpp"));
    EXPECT_TRUE(shown("AllCanvases"));
    EXPECT_TRUE(shown("Map"));
    EXPECT_TRUE(healthBar().enabled());
    EXPECT_EQ(timeScale(), 1.0f);
    frames(1);
    EXPECT_LT(g.totalTime[2], clock);
}

TEST_F(MissionWindows, WithoutAWhaleInTheScenePauseSwitchesTheBarOfTheCreatureTaggedPlayer) {
    whaleInScene = false;  // the creature is spawned when the mission starts
    gameplay& g = startMission();
    g.exit();
    EXPECT_FALSE(healthBar().enabled());
    g.Resume();
    EXPECT_TRUE(healthBar().enabled());
}

TEST_F(MissionWindows, PausingDuringTheSuccessWaitHaltsTheWait) {
    gameplay& g = startMission();
    gameplay::diamond = 2;
    frames(1);
    advance(2.0f);
    g.exit();
    advance(10.0f);
    EXPECT_FALSE(shown("Success"));
    EXPECT_TRUE(shown("Pause"));

    g.Resume();
    advance(1.0f - 2 * kDt);
    EXPECT_FALSE(shown("Success"));
    advance(3 * kDt);
    EXPECT_TRUE(shown("Success"));
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(MissionWindows, LosingFocusOpensThePauseWindowOnlyWhileTheMissionRuns) {
    storedLevel(2);
    startMission();
    rt.notifyApplicationPause(true);
    EXPECT_TRUE(shown("Pause"));
    EXPECT_EQ(timeScale(), 0.0f);
    rt.notifyApplicationPause(false);  // coming back leaves the choice to the player
    EXPECT_TRUE(shown("Pause"));
    controller().Resume();

    // Over the fail window a pause window would let Resume run the world under it.
    controller().failwind();
    rt.notifyApplicationPause(true);
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(shown("Fail"));
}

TEST_F(MissionWindows, RateWindowOpensTheStorePage) {
    std::vector<std::string> opened;
    dw::LinkOpener::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    gameplay& g = startMission();
    g.rateWindow();
    dw::LinkOpener::setLauncher({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], g.storeLink);
}

}  // namespace

// Each way out of a window asks the ad sequencer for its place's interstitial: the next mission
// and a restart entry 1, resuming and the main menu entry 2.
TEST_F(MissionWindows, EachWayOutOfAWindowAsksForItsPlacesInterstitial) {
    AdsSequence::resetStatics();
    rt.createObject("Ads").addComponent<AdsSequence>().scenesArray.resize(3);  // kept across loads
    storedLevel(2);
    struct Case {
        const char* button;
        int entry;
    };
    const Case cases[] = {{"CompleteMission", 1}, {"Restart", 1}, {"mainmenu", 2}, {"Resume", 2}};
    for (const Case& c : cases) {
        gameplay& g = startMission();
        g.exit();
        ASSERT_TRUE(g.object().sendMessage(c.button)) << c.button;
        ASSERT_FALSE(AdsReport::attempts().empty()) << c.button;
        EXPECT_EQ(AdsReport::attempts().back().entry, c.entry) << c.button;
        EXPECT_EQ(AdsReport::attempts().back().kind, AdsReport::Kind::Interstitial) << c.button;
        frames(1);  // the scene load it asked for
    }
    EXPECT_EQ(AdsReport::attempts().size(), 4u);
    AdsSequence::resetStatics();
}
