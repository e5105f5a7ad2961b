#include "MissionPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "PlayScript.h"
#include "SavedGame.h"

namespace e2e {
namespace {

// Where drags on the pad (the right half of the screen) start, in pixels.
constexpr double kPadLeft = 700, kPadRight = 1270;
constexpr double kDragPerFrame = 12;
// The view's turn per pixel dragged on the pad (its sensitivity times the camera's speed); the
// turns are checked and finished by a second look, so this is a first guess.
constexpr double kDegreesPerPixel = 0.25;
// Close enough to face: the turn left over that is not worth a drag.
constexpr double kFacingDegrees = 4;
// Swimming speed, units a second at full stick, a little under the creature's.
constexpr double kSwimSpeed = 5;
// The depth buttons move the creature this much a frame; let go, it sinks back to the floor. Its
// body is this high above its position (which is at its belly).
constexpr double kRisePerFrame = 0.7;
constexpr double kBodyHeight = 1.0;
constexpr double kDepthTolerance = 0.6;
// An enemy farther than this in a fight has fled.
constexpr double kChase = 12;
constexpr int kStickFinger = 0;
constexpr int kPadFinger = 1;

struct Flat {
    double x = 0, z = 0;
    [[nodiscard]] double length() const { return std::hypot(x, z); }
};

Flat flat(const std::vector<double>& from, const std::vector<double>& to) {
    return {to.at(0) - from.at(0), to.at(2) - from.at(2)};
}

// DEEPWAKE_E2E_TRACE=1 prints every step of the steering, to see where a plan goes astray.
const bool kTrace = std::getenv("DEEPWAKE_E2E_TRACE") != nullptr;

std::string where(const std::vector<double>& p) {
    if (p.empty()) return "(none)";
    return "(" + std::to_string(p.at(0)) + ", " + std::to_string(p.at(1)) + ", " +
           std::to_string(p.at(2)) + ")";
}

Json finger(const char* action, int id, double x, double y) {
    return {{action, {{"id", id}, {"x", x}, {"y", y}}}};
}

}  // namespace

MissionPlay::MissionPlay(int level, std::vector<std::pair<std::string, int>> saved)
    : saved_(std::move(saved)) {
    saved_.insert(saved_.begin(), {{"Level", level}, {"StartLevel", 2}});
    saveGame(run_.dataDir(), saved_);
    script_.push_back({kPlay, click("PlayButton")});
}

MissionPlay& MissionPlay::at(long frame, Json action) {
    script_.push_back({frame, std::move(action)});
    lastFrame_ = std::max(lastFrame_, frame);
    return *this;
}

MissionPlay& MissionPlay::take(long frame, const std::string& object) {
    return at(frame, teleport("Player", object));
}

MissionPlay& MissionPlay::ram(long frame, const std::string& ship, const std::string& spot) {
    at(frame, teleport("Player", spot));
    at(frame + 10, teleport("Player", ship));
    return at(frame + 20, teleport("Player", spot));
}

MissionPlay& MissionPlay::sink(long frame, const std::string& ship, const std::string& spot) {
    ram(frame, ship, spot);
    return at(frame + 40, teleport("Player", ship));
}

Report MissionPlay::probe(long frame) {
    // Steps that look again with nothing added since see the same.
    if (lastProbe_ && lastProbe_->frame == frame && lastProbe_->events == script_.size())
        return lastProbe_->report;
    DeepwakeRun look;
    saveGame(look.dataDir(), saved_);
    std::vector<ScriptEvent> before;
    for (const ScriptEvent& e : script_) {
        if (e.frame <= frame) before.push_back(e);
    }
    lastProbe_ = Probe{frame, script_.size(), look.play(before, frame)};
    ++probes_;
    return lastProbe_->report;
}

bool MissionPlay::gone(const Report& r, const std::string& path) {
    return !r.active(path) || r.health(path) == 0;
}

long MissionPlay::drag(long frame, double pixels) {
    const double direction = pixels >= 0 ? 1 : -1;
    const double length = std::min(std::abs(pixels), kPadRight - kPadLeft);
    double x = direction > 0 ? kPadLeft : kPadRight;
    at(frame, finger("finger_down", kPadFinger, x, kPadY));
    long f = frame;
    for (double done = 0; done < length; done += kDragPerFrame) {
        x += direction * std::min(kDragPerFrame, length - done);
        at(++f, finger("finger_move", kPadFinger, x, kPadY));
    }
    at(++f, fingerUp(kPadFinger));
    return f + 1;
}

long MissionPlay::push(long frame, long frames, double rise) {
    at(frame, finger("finger_down", kStickFinger, kStickX, kStickY));
    at(frame + 1, finger("finger_move", kStickFinger, kStickX, kStickY - kStickTravel));
    at(frame + frames, fingerUp(kStickFinger));
    const long press = std::min(frames, std::lround(std::abs(rise) / kRisePerFrame));
    if (std::abs(rise) > kDepthTolerance && press > 0) {
        // Held at the end of the stretch, so the creature is up when it gets there.
        const char* button = rise > 0 ? "UpButton" : "DownButton";
        at(frame + frames - press, {{"pointer_down", button}});
        at(frame + frames, {{"pointer_up", button}});
    }
    return frame + frames + 1;
}

double MissionPlay::riseTo(const Report& r, const std::string& path) {
    const std::vector<double> creature = r.position("/Player");
    const std::vector<double> target = r.position(path);
    if (creature.empty() || target.empty()) return 0.0;
    return target.at(1) - (creature.at(1) + kBodyHeight);
}

long MissionPlay::turnTo(long frame, const std::string& path) {
    return turnTo(frame, path, probe(frame - 1));
}

long MissionPlay::turnTo(long frame, const std::string& path, const Report& r) {
    const std::vector<double> creature = r.position("/Player");
    const std::vector<double> camera = r.position("/MainCamera");
    const std::vector<double> target = r.position(path);
    if (creature.empty() || camera.empty() || target.empty()) return frame;
    const Flat view = flat(camera, creature);
    const Flat to = flat(creature, target);
    if (view.length() < 1e-3 || to.length() < 0.3) return frame;
    // The turn about the up axis from the view to the target; a drag to the right turns the
    // view that way (positive). What is left of it is seen at the next look.
    const double degrees =
        std::atan2(view.z * to.x - view.x * to.z, view.x * to.x + view.z * to.z) * 180.0 / M_PI;
    if (std::abs(degrees) < kFacingDegrees) return frame;
    return drag(frame, degrees / kDegreesPerPixel);
}

long MissionPlay::swimTo(long frame, const std::string& path, double reach, long limit) {
    const long end = frame + limit;
    while (frame < end) {
        const Report r = probe(frame - 1);
        if (gone(r, path)) return frame;
        const std::vector<double> creature = r.position("/Player");
        const std::vector<double> target = r.position(path);
        if (creature.empty()) return frame;  // the creature is dead
        const double distance = flat(creature, target).length();
        const double rise = riseTo(r, path);
        if (kTrace)
            std::cerr << "swim " << frame << ": creature " << where(creature) << " " << path << " "
                      << where(target) << " " << distance << " away\n";
        if (distance <= reach && std::abs(rise) <= kDepthTolerance) return frame;
        frame = turnTo(frame, path, r);
        // A stretch of at most a second and a half, short near the target so as not to pass it.
        const long frames =
            std::clamp(static_cast<long>(distance / kSwimSpeed * 60.0 * 0.7), 10L, 90L);
        frame = push(frame, frames, rise);
    }
    return frame;
}

long MissionPlay::swallow(long frame, const std::string& path) {
    return swimTo(frame, path, 0.0);
}

long MissionPlay::ramShip(long frame, const std::string& path, const std::string& spot) {
    for (int ramming = 0; ramming < 6; ++ramming) {
        // Carried to the spot off its side, the creature turns to the ship and swims through.
        at(frame, teleport("Player", spot));
        frame = turnTo(frame + 2, path);
        frame = push(frame, 75, 0.0);
        const Report r = probe(frame - 1);
        if (kTrace)
            std::cerr << "ram " << frame << ": creature " << where(r.position("/Player")) << " "
                      << path << " " << where(r.position(path)) << ", ships sunk "
                      << r.tally("ship") << "\n";
        if (gone(r, path) && ramming > 0) return frame;
    }
    return frame;
}

long MissionPlay::kill(long frame, const std::string& path, const std::string& carry, long limit) {
    const long end = frame + limit;
    int bites = 0;
    while (frame < end) {
        const Report r = probe(frame - 1);
        if (gone(r, path) || r.position("/Player").empty()) {
            if (kTrace)
                std::cerr << "fight " << frame << ": " << path << " gone (" << r.active(path)
                          << ", " << r.health(path) << " hp), creature " << r.health("/Player")
                          << " hp; tallies shark " << r.tally("shark") << " dolphin "
                          << r.tally("dolphin") << " ship " << r.tally("ship") << "\n";
            return frame;
        }
        const double distance = flat(r.position("/Player"), r.position(path)).length();
        if (kTrace)
            std::cerr << "fight " << frame << ": creature " << where(r.position("/Player")) << " "
                      << r.health("/Player") << " hp, " << path << " " << where(r.position(path))
                      << " " << r.health(path) << " hp\n";
        if (distance > kChase && !carry.empty()) {
            // It fled: carried after it again, as to the group at first.
            at(frame, teleport("Player", carry));
            frame += 2;
            continue;
        }
        if (distance > 3.5) {
            frame = swimTo(frame, path, 3.0, std::min(150L, end - frame));
            continue;
        }
        if (distance < 1.2) {
            // On top of it (carried there, or it swam in): back off to see it and bite.
            at(frame, finger("finger_down", kStickFinger, kStickX, kStickY));
            at(frame + 1, finger("finger_move", kStickFinger, kStickX, kStickY + kStickTravel));
            at(frame + 25, fingerUp(kStickFinger));
            frame += 26;
            continue;
        }
        frame = turnTo(frame, path, r);
        // Up to its depth as the bite goes in, if it swims above the creature.
        const double rise = riseTo(r, path);
        if (rise > kDepthTolerance) {
            at(frame, {{"pointer_down", "UpButton"}});
            at(frame + std::lround(rise / kRisePerFrame), {{"pointer_up", "UpButton"}});
        }
        if (bites >= 1) {
            // The finisher: slow motion in which every bite kills.
            at(frame, click("FinisherButton"));
            frame += 2;
        }
        at(frame, {{"pointer_down", "Fire2"}});
        at(frame + 40, {{"pointer_up", "Fire2"}});
        frame += 41;
        ++bites;
    }
    return frame;
}

Report MissionPlay::play(long frames, std::vector<std::string> extraArgs) {
    return run_.play(script_, frames, std::move(extraArgs));
}

}  // namespace e2e
