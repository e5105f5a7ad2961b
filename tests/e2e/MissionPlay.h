#pragma once
// A mission played from a saved game: a player who has won every mission before it starts the
// game on the main menu, presses play, and plays the mission by the events added here; the report
// shows how it stands when the run ends.
//
//   MissionPlay mission(5);                                  // "Level" 5 stored: mission 5
//   long f = mission.kill(MissionPlay::kStart + 5, "/Enemies/07_SharkA/Shark0");
//   Report won = mission.play(f + MissionPlay::kSuccessFrames);
//
// Objects are named, never placed: the creature is carried to an object by its name, wherever the
// scene puts it, and steered by looking where things are. The game runs the same way every time
// from the same saved game and input, so the steering looks ahead with a probe: a launch of the
// script so far up to the frame in question, whose report says where everything is then. Each
// steering step adds the finger input a player would give from what the screen shows: a drag on
// the pad to turn the view (the creature turns with it), the stick pushed forward to swim, the
// up and down buttons to change depth, the bite button held and the finisher pressed.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeepwakeRun.h"

namespace e2e {

class MissionPlay {
public:
    /// The play button's click; the loading scene starts in the next frame and the mission scene
    /// in the one after.
    static constexpr long kPlay = 3;
    /// The first frame of the mission.
    static constexpr long kStart = kPlay + 2;
    /// From the frame of the take that meets the goal to a frame with the success window open:
    /// the three-second wait (180 frames) and a margin.
    static constexpr long kSuccessFrames = 200;

    /// A saved game at `level` (with any further stored ints) on a fresh data folder.
    explicit MissionPlay(int level, std::vector<std::pair<std::string, int>> saved = {});

    /// Adds an event of the script.
    MissionPlay& at(long frame, Json action);
    /// Takes the object (a diamond, a person, a fish) by carrying the creature onto it.
    MissionPlay& take(long frame, const std::string& object);
    /// One ramming of the ship: the creature carried from the spot off its side into it and back
    /// (frames `frame` to `frame` + 20).
    MissionPlay& ram(long frame, const std::string& ship, const std::string& spot);
    /// Sinks the ship: two rammings, the second in frame `frame` + 40.
    MissionPlay& sink(long frame, const std::string& ship, const std::string& spot);

    // --- Steering by fingers; each returns the first frame after what it added ----------------
    /// The report of the script so far, played up to the end of frame `frame`.
    [[nodiscard]] Report probe(long frame);
    /// Drags the pad until the view (and the creature) faces the object at `path`.
    long turnTo(long frame, const std::string& path);
    /// Swims to the object until the creature is within `reach` of it on the plane and about its
    /// depth, or the object is gone (swallowed, sunk); at most `limit` frames.
    long swimTo(long frame, const std::string& path, double reach, long limit = 1800);
    /// Swallows the prey at the path (a diamond, a person, a fish) by swimming through it.
    long swallow(long frame, const std::string& path);
    /// Rams the ship at the path until it has sunk: each time carried to the spot off its side
    /// (an object that sails with it), turned to it and swum through it.
    long ramShip(long frame, const std::string& path, const std::string& spot);
    /// Fights the enemy at the path until it is dead: swims to it, faces it, bites with the bite
    /// button held and ends it with the finisher. An enemy that flees far is followed by a
    /// teleport to `carry` (its name) when given.
    long kill(long frame, const std::string& path, const std::string& carry = "",
              long limit = 3600);

    /// The frame of the last event added.
    [[nodiscard]] long lastFrame() const noexcept { return lastFrame_; }
    /// Launches the game for `frames` frames with the events so far.
    Report play(long frames, std::vector<std::string> extraArgs = {});
    [[nodiscard]] DeepwakeRun& run() noexcept { return run_; }
    [[nodiscard]] const std::vector<ScriptEvent>& script() const noexcept { return script_; }
    /// The launches the steering made to look ahead.
    [[nodiscard]] int probes() const noexcept { return probes_; }

private:
    /// The stick pushed fully forward for `frames` frames, the up or down button held at the end
    /// of it for long enough to `rise` (up positive).
    long push(long frame, long frames, double rise);
    /// How far the object at the path is above the creature's body.
    static double riseTo(const Report& r, const std::string& path);
    /// Drags the pad to face the object as the report shows it.
    long turnTo(long frame, const std::string& path, const Report& r);
    /// A drag on the pad of `pixels` (right positive), 12 pixels a frame.
    long drag(long frame, double pixels);
    /// Whether the object at the path is gone or dead in the report.
    static bool gone(const Report& r, const std::string& path);

    struct Probe {
        long frame;
        std::size_t events;
        Report report;
    };

    std::vector<std::pair<std::string, int>> saved_;
    DeepwakeRun run_;
    std::vector<ScriptEvent> script_;
    long lastFrame_ = kPlay;
    std::optional<Probe> lastProbe_;
    int probes_ = 0;
};

}  // namespace e2e
