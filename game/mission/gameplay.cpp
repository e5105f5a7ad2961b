/*
 * Runs one mission from the scene load to the window that ends it. start() turns the stored level
 * into a mission and shows its objects; update() then works in a fixed order each frame: score,
 * clock, goal, take bonus, player's death. Score and level live in the settings, which carry them
 * from one scene load to the next, while the tallies are static and zeroed by start(). The windows
 * stop the world through the time scale, and Resume() or the next start() sets it back to 1.
 */
#include "game/mission/gameplay.h"

#include <cmath>
#include <initializer_list>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "engine/platform/LinkOpener.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSequence.h"
#include "game/common/EventManagerSingleton.h"
#include "game/common/SaturatingAdd.h"
#include "game/common/SettingKeys.h"
#include "game/common/StaticsReset.h"
#include "game/common/Tags.h"
#include "game/mission/AllMissionsNotice.h"
#include "game/mission/MissionGoals.h"

DW_COMPONENT(gameplay) {
    c.field("Currentlevel", &gameplay::Currentlevel)
        .field("startlevel", &gameplay::startlevel)
        .field("Success", &gameplay::Success)
        .field("diamonds", &gameplay::diamonds)
        .field("texts", &gameplay::texts)
        .field("totalTime", &gameplay::totalTime)
        .field("Timetext", &gameplay::Timetext)
        .field("fail", &gameplay::fail)
        .field("pause", &gameplay::pause)
        .field("AllCanvases", &gameplay::AllCanvases)
        .field("TotalScore", &gameplay::TotalScore)
        .field("cfpp", &gameplay::cfpp)
        .field("totalScoreScene", &gameplay::totalScoreScene)
        .field("Enemy", &gameplay::Enemy)
        .field("Map", &gameplay::Map)
        .field("SceneCam", &gameplay::SceneCam)
        .field("Whale", &gameplay::Whale)
        .field("sec", &gameplay::sec)
        .field("time", &gameplay::time)
        .field("i", &gameplay::i)
        .field("j", &gameplay::j)
        .field("storeLink", &gameplay::storeLink)
        .message("CompleteMission", &gameplay::CompleteMission)
        .message("Restart", &gameplay::Restart)
        .message("mainmenu", &gameplay::mainmenu)
        .message("exit", &gameplay::exit)
        .message("Resume", &gameplay::Resume)
        .message("rateWindow", &gameplay::rateWindow);
}

namespace {

// The automation report lists the tallies as they stand when the run ends.
const bool kTallySection = [] {
    // This runs during static initialisation, so it just registers the section; the inner function
    // reads the tallies later, when it is called.
    dw::ReportSections::add("tallies", [](dw::Runtime&) {
        return nlohmann::json{{"human", gameplay::human},
                              {"shark", gameplay::shark},
                              {"dolphin", gameplay::dolphin},
                              {"mermaid", gameplay::mermaid},
                              {"fish", gameplay::fish},
                              {"ship", gameplay::ship},
                              {"diamond", gameplay::diamond},
                              {"Isdead", gameplay::Isdead},
                              {"playerdead", gameplay::playerdead}};
    });
    return true;
}();

// --- [SECTION] The mission tables --------------------------------------------------------------

// The Enemy entries of missions 1 to 8; missions 9 to 12 are written out in enemiesOf.
const std::vector<int> kLevelSetup[8] = {
    {2, 3},
    {0, 2, 3, 4, 5, 6},
    {0, 1, 2, 3, 4, 7, 8},
    {0, 2, 3, 4, 7, 8, 11, 12, 13},
    {0, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15},
    {0, 1, 7, 8, 11, 12, 13, 14, 15, 16, 17},
    {0, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17},
    {0, 7, 8, 11, 12, 13, 14, 15, 16, 17},
};

dw::Settings& settingsOf(dw::Runtime& runtime) {
    return runtime.service<dw::Settings>();
}

}  // namespace

// A mission outside 1 to 12 is turned away before its goal is looked up. All conditions must hold
// and the first unmet one settles the answer; a goal with no conditions would count as met.
bool gameplay::goalMet(int mission) {
    if (mission < 1 || mission > kMissionCount) return false;
    for (const GoalCondition& g : MissionGoals::of(mission)) {
        if (!g.met()) return false;
    }
    return true;
}

// Entries at or past enemyCount are dropped, so the caller can index its list with each result:
// mission 4 with 10 entries gives 0, 2, 3, 4, 7, 8. Mission 9 takes all entries but 0, missions 10
// to 12 take all of them, and a mission outside 1 to 12 gives an empty list.
std::vector<int> gameplay::enemiesOf(int mission, int enemyCount) {
    std::vector<int> out;
    if (mission >= 1 && mission <= 8) {
        for (int e : kLevelSetup[mission - 1]) {
            if (e < enemyCount) out.push_back(e);
        }
    } else if (mission >= 9 && mission <= kMissionCount) {
        for (int e = mission == 9 ? 1 : 0; e < enemyCount; ++e) out.push_back(e);
    }
    return out;
}

// Shifting to a zero base before the remainder keeps 12 at 12: 11 % 12 + 1 = 12, while 25 gives 24
// % 12 + 1 = 1.
int gameplay::missionOfLevel(int level) {
    if (level < 1) return 1;
    return (level - 1) % kMissionCount + 1;
}

// --- [SECTION] Mission start and step ------------------------------------------------------------

void gameplay::start() {
    dw::Settings& settings = settingsOf(runtime());
    // A window of the previous mission may have left the scale at 0, and the buttons that load a
    // scene do not restore it; without this the new mission would start frozen.
    runtime().time().setTimeScale(1.0f);
    // Statics outlive a scene load, so old counts would otherwise go towards this mission's goal.
    human = shark = dolphin = mermaid = fish = ship = diamond = 0;
    // Everything is hidden first, because levelSetup() only shows objects and never hides one.
    for (const auto& e : Enemy) setShown(e, false);
    setShown(Map, true);
    setShown(SceneCam, true);

    TotalScore = settings.getInt(settingkeys::kTotalscore);
    showScore(TotalScore);
    setShown(Success, false);
    setShown(fail, false);
    setShown(pause, false);

    startlevel = settings.getInt(settingkeys::kStartLevel);
    // Any stored value below 2 counts as a first start and puts the stored level back to 1;
    // writing 2 sends later starts down the other branch.
    if (startlevel < 2) {
        // The very first mission start of this installation.
        settings.setInt(settingkeys::kLevel, 1);
        settings.setInt(settingkeys::kStartLevel, 2);
        Currentlevel = 1;
    } else {
        Currentlevel = missionOfLevel(settings.getInt(settingkeys::kLevel));
    }

    // Both branches above leave Currentlevel at 1 or more, so the unsigned index cannot wrap
    // round.
    std::size_t entry = static_cast<std::size_t>(Currentlevel - 1);
    if (entry < texts.size() && texts[entry]) texts[entry]->object().setActive(true);
    if (!levelClock())
        dw::Log::warning("Mission {} has no time limit in the scene: its clock stands still",
                         Currentlevel);

    if (i == 0) {
        levelSetup();
        i = 1;
    }
    EventManagerSingleton::OnAnyLevelStarted.invoke();
    EventManagerSingleton::OnLevelStarted.invoke(Currentlevel);
}

void gameplay::levelSetup() {
    for (int e : enemiesOf(Currentlevel, static_cast<int>(Enemy.size())))
        setShown(Enemy[static_cast<std::size_t>(e)], true);
    if (Currentlevel == 1) {
        for (const auto& d : diamonds) setShown(d, true);
    }
}

void gameplay::update() {
    dw::Settings& settings = settingsOf(runtime());
    // Read afresh each frame, so the bonus that successwait() writes to the settings reaches the
    // display without a call from there.
    TotalScore = settings.getInt(settingkeys::kTotalscore);
    showScore(TotalScore);

    // sec is copied into the argument before the call steps the clock, so the text is one step
    // behind. The call is made even without a Timetext, because it is what moves the clock.
    std::string clockText = convertToHHMMSS(sec);
    if (Timetext) Timetext->text = clockText;

    // Rounding down means the last fraction of a second counts as run out: 0.9 s left gives 0 and
    // opens the fail window. A mission without a clock entry skips this and cannot time out.
    if (const float* clock = levelClock()) {
        time = static_cast<int>(std::floor(*clock));
        if (time <= 0) {
            if (Timetext) Timetext->text = "00:00";
            failwind();
        }
    }

    // The goal can stay met for many frames while the routine waits; j keeps each of them from
    // starting another routine and paying another bonus.
    if (goalMet(Currentlevel) && j == 0) {
        startRoutine(successwait(), "successwait");
        j = 1;
    }

    // A stored score of 1200 becomes 1500. Clearing the flag afterwards keeps the bonus from being
    // paid again in the next frame.
    if (Isdead) {
        // Several takes in one frame earn one bonus.
        int score = progress::saturatingAdd(settings.getInt(settingkeys::kTotalscore), kTakeBonus);
        settings.setInt(settingkeys::kTotalscore, score);
        TotalScore = score;
        showScore(score);
        Isdead = false;
    }

    if (playerdead) {
        failwind();
        playerdead = false;
    }
}

// The pointer leads into totalTime itself, so writing through it moves the clock. It holds only as
// long as that vector is not resized.
float* gameplay::levelClock() {
    std::size_t entry = static_cast<std::size_t>(Currentlevel - 1);
    return entry < totalTime.size() ? &totalTime[entry] : nullptr;
}

// Steps the clock first, yet formats the value passed in, not the stepped one. Hours appear only
// when they are not zero: 75 gives 0 h, 1 min, 15 s and so "01:15", while 3675 gives "01:01:15".
std::string gameplay::convertToHHMMSS(float seconds) {
    // The call below needs its full name because the int field time hides the inherited time().
    // The clock entry keeps its fraction and only sec is rounded down; rounding the entry itself
    // would lose time in every frame.
    if (float* clock = levelClock()) {
        *clock -= dw::Component::time().deltaTime();
        sec = std::floor(*clock);
    }
    float h = std::floor(seconds / 3600.0f);
    float m = std::floor(std::fmod(seconds, 3600.0f) / 60.0f);
    float s = std::fmod(seconds, 60.0f);
    std::string text;
    if (h != 0.0f) text += doubleDigitFormat(static_cast<std::uint32_t>(h)) + ":";
    text += m > 0.0f ? doubleDigitFormat(static_cast<std::uint32_t>(m)) : "00";
    text += s > 0.0f ? ":" + doubleDigitFormat(static_cast<std::uint32_t>(s)) : ":00";
    return text;
}

std::string gameplay::doubleDigitFormat(std::uint32_t num) {
    return num > 9 ? std::to_string(num) : "0" + std::to_string(num);
}

// --- [SECTION] Windows ---------------------------------------------------------------------------

dw::Routine gameplay::successwait() {
    // The mission keeps running during this wait; the bonus, the window and the stop of time all
    // come after it.
    co_await dw::waitSeconds(kSuccessDelay);
    dw::Settings& settings = settingsOf(runtime());
    // The score is read after the wait, so take bonuses earned in those seconds are kept.
    settings.setInt(
        settingkeys::kTotalscore,
        progress::saturatingAdd(settings.getInt(settingkeys::kTotalscore), kSuccessBonus));
    setShown(Success, true);
    setShown(Map, false);
    setShown(cfpp, false);
    setShown(AllCanvases, false);
    runtime().time().setTimeScale(0.0f);
    // Listeners are called with the success window already open and the time scale at 0.
    EventManagerSingleton::OnAnyLevelCompleted.invoke();
    EventManagerSingleton::OnLevelCompleted.invoke(Currentlevel);
    EventManagerSingleton::OnLevelWon.invoke();
}

// Repeated calls are expected: showing, hiding and stopping time give the same state again, and
// lossRaised_ holds the event to one for the life of this component.
void gameplay::failwind() {
    setShown(fail, true);
    setShown(Map, false);
    setShown(cfpp, false);
    setShown(AllCanvases, false);
    runtime().time().setTimeScale(0.0f);
    if (!lossRaised_) {
        lossRaised_ = true;
        EventManagerSingleton::OnLevelLose.invoke();
    }
}

// Resume() undoes these steps one by one, so an object newly hidden here must be shown there too,
// or it stays hidden after the pause.
void gameplay::exit() {
    TotalScore = settingsOf(runtime()).getInt(settingkeys::kTotalscore);
    setShown(pause, true);
    setShown(cfpp, false);
    setShown(AllCanvases, false);
    setHealthBarEnabled(false);
    setShown(Map, false);
    runtime().time().setTimeScale(0.0f);
}

void gameplay::Resume() {
    runtime().time().setTimeScale(1.0f);
    setShown(pause, false);
    setShown(cfpp, true);
    setShown(AllCanvases, true);
    setHealthBarEnabled(true);
    setShown(Map, true);
    requestInterstitial(kResumeOrMenuAd);
}

void gameplay::onApplicationPause(bool paused) {
    // Only a running mission pauses: over a success or fail window (or the pause window itself)
    // a pause window would let Resume restart the world under the open window.
    if (paused && !windowOpen()) exit();
}

// A window the scene leaves unset counts as closed.
bool gameplay::windowOpen() const {
    for (const auto* w : {&Success, &fail, &pause}) {
        if (*w && (*w)->activeSelf()) return true;
    }
    return false;
}

// --- [SECTION] Leaving the mission ---------------------------------------------------------------

void gameplay::CompleteMission() {
    dw::Settings& settings = settingsOf(runtime());
    // The new level must be stored for the next start(), which takes its mission from this
    // setting. The stored number is not wrapped: after mission 12 it becomes 13, which plays
    // mission 1.
    int level = progress::saturatingAdd(settings.getInt(settingkeys::kLevel), 1);
    settings.setInt(settingkeys::kLevel, level);
    Currentlevel = missionOfLevel(level);
    setShown(Success, false);
    // Past the twelfth mission the round starts again from the first; the player is told so.
    if (level > kMissionCount && Currentlevel == 1) AllMissionsNotice::show(runtime());
    runtime().loadScene(runtime().currentSceneIndex());
    i = 0;
    j = 0;
    requestInterstitial(kNextOrRetryAd);
}

// The stored level is left as it is, so the next start() picks the same mission with fresh
// tallies.
void gameplay::Restart() {
    Currentlevel = missionOfLevel(settingsOf(runtime()).getInt(settingkeys::kLevel));
    runtime().loadScene(kMissionScene);
    requestInterstitial(kNextOrRetryAd);
}

void gameplay::mainmenu() {
    runtime().loadScene(kMainMenuScene);
    requestInterstitial(kResumeOrMenuAd);
}

void gameplay::rateWindow() {
    dw::LinkOpener::openLink(storeLink);
}

// --- [SECTION] Helpers ---------------------------------------------------------------------------

void gameplay::requestInterstitial(int entry) {
    // The scene load asked for just before takes effect at the end of the frame: the ad comes
    // up over this scene and stays over the next.
    if (AdsSequence* ads = AdsSequence::instance.get()) ads->ShowInterstitialAds(entry);
}

void gameplay::showScore(int score) {
    if (totalScoreScene) totalScoreScene->text = std::to_string(score);
}

void gameplay::setShown(const dw::Ref<dw::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void gameplay::setHealthBarEnabled(bool enabled) {
    // The creature is made by the spawner when the mission starts, so a scene cannot name it:
    // without an entry 0 the creature tagged "Player" is meant.
    dw::SceneObject* whale =
        !Whale.empty() && Whale[0] ? &Whale[0]->object() : runtime().findWithTag(tags::kPlayer);
    // With neither an entry 0 nor a tagged creature there is no bar to switch.
    if (!whale) return;
    // The combat library builds on the mission tallies, so the bar is found by its registered
    // name rather than by its class.
    for (const auto& c : whale->components()) {
        // The loop goes on after a match, so several bars on the creature would all be switched.
        if (c->typeName() == "HealthBarC") c->setEnabled(enabled);
    }
}
