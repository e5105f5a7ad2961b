// A fresh install played through: twelve launches on one data folder, each from the main menu
// into the stored mission, won by the fingers as the mission wins do (their plays, kept in the
// build, or worked out again here), on to the next by the success window's button; the last
// goes on from mission 12 to the first again and back to the main menu by the pause window.

#include <gtest/gtest.h>

#include <string>

#include "DeepwakeRun.h"
#include "MissionPlans.h"
#include "MissionPlay.h"

namespace e2e {
namespace {

constexpr int kBonus = 300;

/// The launch of the journey that plays the mission: its won play, then the success window's
/// button, and after the twelfth the way to the main menu (the advert closed, the pause window).
Report playOn(DeepwakeRun& journey, const WonPlay& won, bool last) {
    std::vector<ScriptEvent> script = won.script;
    script.push_back({won.shown + 1, click("NextMissionButton")});
    long frames = won.shown + 6;
    if (last) {
        // The interstitial the button asks for may be on screen: closed once its close button
        // shows (two seconds), then the pause window's way out.
        script.push_back({won.shown + 130, click("AdCloseButton")});
        script.push_back({won.shown + 136, click("PauseButton")});
        script.push_back({won.shown + 140, click("MainMenuButton")});
        frames = won.shown + 146;
    }
    return journey.play(script, frames);
}

TEST(MissionJourney, AFreshInstallPlaysMissionsOneToTwelveAndEndsInTheMainMenu) {
    DeepwakeRun journey;
    long score = 0;
    for (const MissionPlan& plan : missionPlans()) {
        SCOPED_TRACE("mission " + std::to_string(plan.mission));
        const bool last = plan.mission == 12;
        // A mission plays the same from its level whatever came before, so a play won on a saved
        // game of its own wins it here too; so does its score.
        std::optional<WonPlay> won = keptPlay(plan.mission);
        const long before = score;
        Report r;
        bool wonHere = false;
        if (won && won->shown > 0) {
            r = playOn(journey, *won, last);
            wonHere = r.setting("Level") == plan.mission + 1;
        }
        if (!wonHere) {
            // None kept, or kept by an older build: worked out afresh, on a saved game of the
            // journey's level and score.
            MissionPlay play(plan.mission, {{"Totalscore", static_cast<int>(before)}});
            won = winPlan(play, plan, before);
            ASSERT_GT(won->shown, 0) << "the plan does not win the mission";
            r = playOn(journey, *won, last);
        }
        ASSERT_EQ(r.setting("Level"), plan.mission + 1) << "the mission was not won";
        score = r.setting("Totalscore");
        EXPECT_EQ(score, before + won->score) << "the bonuses of its takes and its win";
        EXPECT_GE(won->score, 2 * kBonus) << "a take and the win at the least";
        EXPECT_EQ(r.sceneName(), last ? "mainmenu" : "mission");
        if (last) {
            EXPECT_TRUE(r.logContains("All missions complete"));
            EXPECT_EQ(r.timeScale(), 1.0);
        }
    }
    EXPECT_GE(score, 12 * 2 * kBonus);
}

}  // namespace
}  // namespace e2e
