/*
 * Holds the step-by-step plans for missions 1 to 12 and plays them through a MissionPlay.
 * playSteps() passes a frame number from step to step, each one starting where the last ended;
 * winPlan() then searches for the frame on which the success window shows and reads the score
 * there. keepPlay() and keptPlay() write such a won play to a JSON file per mission and read it
 * back.
 */
#include "MissionPlans.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

using Kind = MissionStep::Kind;
const std::string kEnemies = "/Enemies/";

// A non-empty `carry` names the place to which playSteps() teleports the player before the step.
MissionStep swallow(const std::string& path, const std::string& carry = "") {
    return {Kind::Swallow, path, carry};
}
// Here the third field is the spot handed to ramShip(); playSteps() does no teleport of its own
// for a ram.
MissionStep ram(const std::string& group, const std::string& ship, const std::string& spot) {
    return {Kind::Ram, kEnemies + group + "/" + ship, spot};
}
// The enemy's bare name doubles as the teleport target, so the player is moved to it before the
// kill begins.
MissionStep kill(const std::string& group, const std::string& enemy) {
    return {Kind::Kill, kEnemies + group + "/" + enemy, enemy};
}
MissionStep swallowIn(const std::string& group, const std::string& prey,
                      const std::string& carry = "") {
    return swallow(kEnemies + group + "/" + prey, carry);
}

}  // namespace

const std::vector<MissionPlan>& missionPlans() {
    // Built once, on the first call; the returned reference stays good for the rest of the
    // program.
    static const std::vector<MissionPlan> plans = {
        {1, {swallow("/Diamonds/Diamond0"), swallow("/Diamonds/Diamond1")}, {{"diamond", 2}}, true},
        {2,
         // The nearer one first, then away from the next pen: one person past the goal fails it.
         {swallowIn("02_BeachHumansA", "Human1"), swallowIn("02_BeachHumansA", "Human0")},
         {{"human", 2}},
         true},
        {3, {ram("01_ShipA", "Ship0", "ShipSpot0")}, {{"ship", 1}}, true},
        {4,
         {kill("07_SharkA", "Shark0"), swallowIn("04_ShoreFish", "Fish0", "ShoalPen"),
          swallowIn("04_ShoreFish", "Fish1")},
         {{"shark", 1}, {"fish", 2}},
         false},
        {5, {kill("07_SharkA", "Shark0")}, {{"shark", 1}}, false},
        {6,
         {kill("16_DolphinsA", "Dolphin0"), ram("01_ShipA", "Ship0", "ShipSpot0")},
         {{"dolphin", 1}, {"ship", 1}},
         false},
        {7,
         {swallowIn("06_Swimmers", "Human6"), swallowIn("06_Swimmers", "Human7"),
          swallowIn("02_BeachHumansA", "Human0")},
         {{"human", 3}},
         false},
        {8,
         {swallowIn("08_ReefFish", "Fish3", "ReefPen"), swallowIn("08_ReefFish", "Fish4"),
          swallowIn("08_ReefFish", "Fish5")},
         {{"fish", 3}},
         false},
        {9,
         {ram("09_ShipB", "Ship1", "ShipSpot1"), ram("10_ShipC", "Ship2", "ShipSpot2"),
          kill("07_SharkA", "Shark0"), kill("11_SharkB", "Shark1")},
         {{"ship", 2}, {"shark", 2}},
         false},
        {10,
         {kill("16_DolphinsA", "Dolphin0"), kill("16_DolphinsA", "Dolphin1"),
          kill("07_SharkA", "Shark0"), kill("11_SharkB", "Shark1")},
         {{"dolphin", 2}, {"shark", 2}},
         false},
        {11,
         {kill("16_DolphinsA", "Dolphin0"), kill("16_DolphinsA", "Dolphin1"),
          ram("09_ShipB", "Ship1", "ShipSpot1"), ram("10_ShipC", "Ship2", "ShipSpot2"),
          kill("07_SharkA", "Shark0"), kill("11_SharkB", "Shark1")},
         {{"dolphin", 2}, {"ship", 2}, {"shark", 2}},
         false},
        {12,
         {kill("07_SharkA", "Shark0"), kill("11_SharkB", "Shark1"),
          swallowIn("08_ReefFish", "Fish3", "ReefPen"), swallowIn("08_ReefFish", "Fish4")},
         {{"fish", 2}, {"shark", 2}},
         false},
    };
    return plans;
}

long playSteps(MissionPlay& play, const MissionPlan& plan, long from) {
    long frame = from;
    for (const MissionStep& step : plan.steps) {
        if (step.kind == Kind::Ram) {
            frame = play.ramShip(frame, step.path, step.carry);
            continue;
        }
        if (!step.carry.empty()) {
            play.at(frame, teleport("Player", step.carry));
            // The step itself starts two frames after the teleport.
            frame += 2;
        }
        frame = step.kind == Kind::Kill ? play.kill(frame, step.path, step.carry)
                                        : play.swallow(frame, step.path);
    }
    return frame;
}

long firstFrameWith(MissionPlay& play, const std::string& path, long from, long limit,
                    long within) {
    // A frame on which it is shown, and one before it on which it is not.
    long shown = -1;
    // A coarse search in steps of 60 frames, both ends included: a limit of 900 takes at most 16
    // probes.
    for (long frame = from; frame <= from + limit; frame += 60) {
        if (play.probe(frame).active(path)) {
            shown = frame;
            break;
        }
    }
    if (shown < 0) return -1;
    // Goes back 240 frames, though not before kStart, because the object may already have been
    // showing at `from`. If it shows even there, that frame is returned without further narrowing.
    long hidden = std::max(MissionPlay::kStart, shown - 240);
    if (play.probe(hidden).active(path)) return hidden;
    // Halves the gap while keeping `hidden` on a frame without the object and `shown` on one with
    // it. With 820 and 1060, an object that appears at 1030 and a `within` of 10, `hidden` moves
    // to 940 and 1000, `shown` to 1030, then `hidden` to 1015 and 1022, and 1030 is returned.
    // `within` must be at least 1, since a gap of 1 cannot shrink.
    while (shown - hidden > within) {
        const long middle = (hidden + shown) / 2;
        (play.probe(middle).active(path) ? shown : hidden) = middle;
    }
    return shown;
}

WonPlay winPlan(MissionPlay& play, const MissionPlan& plan, long startScore) {
    const long goalMet = playSteps(play, plan, MissionPlay::kStart + 5);
    WonPlay won{play.script(), firstFrameWith(play, "/Windows/Success", goalMet, 900), 0};
    // The stored score is a running total, so the starting score is taken off: 620 after a start
    // of 500 gives 120. If the window never showed, the score stays 0.
    if (won.shown > 0) won.score = play.probe(won.shown).setting("Totalscore", 0) - startScore;
    return won;
}

namespace {
std::filesystem::path playFile(int mission) {
    return std::filesystem::path(DEEPWAKE_MISSION_PLAYS_DIR) /
           ("mission" + std::to_string(mission) + ".json");
}
}  // namespace

void keepPlay(int mission, const WonPlay& won) {
    // Frame and action are kept apart here, unlike in the script for the game, so that keptPlay()
    // gets each ScriptEvent back unchanged.
    Json events = Json::array();
    for (const ScriptEvent& e : won.script)
        events.push_back({{"frame", e.frame}, {"action", e.action}});
    std::filesystem::create_directories(playFile(mission).parent_path());
    std::ofstream(playFile(mission))
        << Json{{"shown", won.shown}, {"score", won.score}, {"events", events}}.dump();
}

std::optional<WonPlay> keptPlay(int mission) {
    std::ifstream in(playFile(mission));
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    const Json json = Json::parse(text.str(), nullptr, false);
    // A file that is absent, malformed or without events counts as no kept play.
    if (json.is_discarded() || !json.contains("events")) return std::nullopt;
    WonPlay won;
    // The default of -1 is also what firstFrameWith() gives for a window that never showed.
    won.shown = json.value("shown", -1L);
    won.score = json.value("score", 0L);
    for (const Json& e : json.at("events"))
        won.script.push_back({e.at("frame").get<long>(), e.at("action")});
    return won;
}

}  // namespace e2e
