#pragma once
// gameplay: the mission controller of the mission scene. The scene is loaded afresh for every
// mission; the controller reads the stored level to know which of the twelve missions it runs,
// sets that mission's enemies out, counts its time limit down, compares the mission tallies with
// its goal and opens the success, fail and pause windows, whose buttons call its operations.
//
// The mission tallies (game/common/MissionTallies.h) are its static fields by inheritance.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/common/MissionTallies.h"

namespace dw {
class SceneObject;
class Text;
class Transform;
}  // namespace dw

class gameplay : public dw::Component, public MissionTallies {
public:
    // --- Design values ----------------------------------------------------------------------
    static constexpr int kMissionCount = 12;
    static constexpr int kTakeBonus = 300;
    static constexpr int kSuccessBonus = 300;
    static constexpr float kSuccessDelay = 3.0f;
    /// Positions in the scene list.
    static constexpr int kMainMenuScene = 0;
    static constexpr int kMissionScene = 2;
    /// Ad-scene entries: after the success window's button and a restart; after resuming and
    /// on the way back to the main menu.
    static constexpr int kNextOrRetryAd = 1;
    static constexpr int kResumeOrMenuAd = 2;

    // --- Fields (references and values set in the scene) -----------------------------------
    /// The mission being played, 1 to 12, taken from the stored "Level" at start.
    int Currentlevel = 1;
    /// Copy of the stored "StartLevel" read at start.
    int startlevel = 1;
    dw::Ref<dw::SceneObject> Success;
    /// The two diamonds of mission 1.
    std::vector<dw::Ref<dw::SceneObject>> diamonds;
    /// One mission description per mission (entry n-1 for mission n), hidden in the scene.
    std::vector<dw::Ref<dw::Text>> texts;
    /// Time limit of each mission in seconds; the running mission's entry is its clock.
    std::vector<float> totalTime;
    dw::Ref<dw::Text> Timetext;
    dw::Ref<dw::SceneObject> fail;
    dw::Ref<dw::SceneObject> pause;
    /// Root of the mission's on-screen UI, hidden while a window is open.
    dw::Ref<dw::SceneObject> AllCanvases;
    /// Last value read from "Totalscore".
    int TotalScore = 0;
    /// The touch controls, hidden while a window is open.
    dw::Ref<dw::SceneObject> cfpp;
    dw::Ref<dw::Text> totalScoreScene;
    /// The mission-dependent enemies and objects (at least 18 entries).
    std::vector<dw::Ref<dw::SceneObject>> Enemy;
    dw::Ref<dw::SceneObject> Map;
    dw::Ref<dw::SceneObject> SceneCam;
    /// Entry 0 is the player's creature, whose health bar is switched off while paused.
    std::vector<dw::Ref<dw::Transform>> Whale;
    /// Whole seconds left on the clock as of the last clock step.
    float sec = 0.0f;
    /// Whole seconds left on the clock, tested for the time-out.
    int time = 0;
    /// 1 once the level set-up has run.
    int i = 0;
    /// 1 once the success routine has been started (at most once per mission).
    int j = 0;
    /// The game's store page, opened by rateWindow.
    std::string storeLink = "market://details?id=com.deepwake.game";

    // --- Engine hooks -----------------------------------------------------------------------
    void start() override;
    /// Runs every frame, also while the time scale is 0.
    void update() override;
    /// Losing focus or going to the background opens the pause window, as the pause button
    /// does, so an interruption never costs a mission.
    void onApplicationPause(bool paused) override;

    // --- Button operations ------------------------------------------------------------------
    /// The success window's button: go on to the next mission. After the twelfth the round starts
    /// again from the first, and the player reads that all missions are complete.
    void CompleteMission();
    /// Play the same mission again.
    void Restart();
    /// Return to the main menu scene.
    void mainmenu();
    /// The pause button: open the pause window.
    void exit();
    /// The pause window's button: close it and go on playing.
    void Resume();
    /// Open the game's store page.
    void rateWindow();

    // --- Inside the mission -----------------------------------------------------------------
    /// Opens the fail window.
    void failwind();
    /// Waits 3 s of game time, pays the success bonus and opens the success window.
    dw::Routine successwait();
    /// Advances the level clock one frame and returns `seconds` as clock text ("01:15").
    std::string convertToHHMMSS(float seconds);
    /// A number with at least two digits ("07", "10", "123").
    [[nodiscard]] static std::string doubleDigitFormat(std::uint32_t num);

    /// Whether the tallies meet the goal of the mission (1 to 12; false for any other).
    [[nodiscard]] static bool goalMet(int mission);
    /// The `Enemy` entries the mission activates, for a list of `enemyCount` entries.
    [[nodiscard]] static std::vector<int> enemiesOf(int mission, int enemyCount);
    /// The mission a stored level plays: 1 to 12, and past mission 12 the round starts again
    /// from mission 1 (13 plays mission 1, 14 mission 2, ...). Levels below 1 play mission 1.
    [[nodiscard]] static int missionOfLevel(int level);

private:
    /// Asks the ad sequencer, when there is one, for an interstitial of the ad-scene entry.
    void requestInterstitial(int entry);
    /// Shows the score in the score display.
    void showScore(int score);
    /// Shows or hides the window or UI object, when it is set.
    static void setShown(const dw::Ref<dw::SceneObject>& object, bool shown);
    /// Switches the health bar of the player's creature (Whale entry 0, else the object tagged
    /// "Player") on or off.
    void setHealthBarEnabled(bool enabled);
    /// The running mission's clock entry, or null when the scene gives it none.
    float* levelClock();
    void levelSetup();
    [[nodiscard]] bool windowOpen() const;

    /// The fail window opens every frame while the clock stands at 0; the loss is told once.
    bool lossRaised_ = false;
};
