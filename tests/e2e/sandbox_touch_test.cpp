// The sandbox played by fingers, as on a phone: the script's fingers reach the on-screen stick,
// the drag pad and the buttons through the same road as the platform's touches.

#include <gtest/gtest.h>

#include <cmath>

#include "DeepwakeRun.h"
#include "PlayScript.h"

namespace e2e {
namespace {

// Pixels of the 1280 x 720 screen: the stick's centre (bottom left, 90 pixels of travel), a free
// spot of the drag pad (anywhere off the stick and the buttons) and the bite button (bottom right).

/// A finger on the stick pushed fully forward from `from` on.
void pushStickForward(std::vector<ScriptEvent>& events, long from) {
    events.push_back({from, fingerDown(0, kStickX, kStickY)});
    events.push_back({from + 1, fingerMove(0, kStickX, kStickY - 90)});
}

/// A finger dragged right across the pad, 12 pixels a frame, from frame `from` for `frames`,
/// starting at `x`.
void dragRight(std::vector<ScriptEvent>& events, int id, long from, long frames,
               double x = kPadX - 200) {
    events.push_back({from, fingerDown(id, x, kPadY)});
    for (long i = 1; i <= frames; ++i)
        events.push_back({from + i, fingerMove(id, x + 12.0 * i, kPadY)});
    events.push_back({from + frames + 1, fingerUp(id)});
}

double flatDistance(const std::vector<double>& a, const std::vector<double>& b) {
    return std::hypot(a.at(0) - b.at(0), a.at(2) - b.at(2));
}

/// The camera's heading round the creature, degrees: where it stands seen from the creature.
double cameraBearing(const Report& r) {
    const std::vector<double> cam = r.position("/MainCamera");
    const std::vector<double> player = r.position("/Player");
    return std::atan2(cam.at(0) - player.at(0), cam.at(2) - player.at(2)) * 180.0 / M_PI;
}

/// How far the camera went round the creature between the two reports, degrees (0..180).
double cameraTurn(const Report& a, const Report& b) {
    double d = std::fabs(cameraBearing(a) - cameraBearing(b));
    return d > 180.0 ? 360.0 - d : d;
}

struct Runs {
    Report start;  // frame 10, before any finger
    Report end;
};

Runs sandboxWithFingers(const std::vector<ScriptEvent>& events, long frames) {
    DeepwakeRun run;
    Runs r;
    r.start = run.play({}, 10, {"--scene", "sandbox"});
    r.end = run.play(events, frames, {"--scene", "sandbox"});
    return r;
}

TEST(SandboxTouch, AFingerOnTheStickSwimsTheCreatureForward) {
    std::vector<ScriptEvent> events;
    pushStickForward(events, 10);
    Runs r = sandboxWithFingers(events, 70);
    EXPECT_GT(flatDistance(r.start.position("/Player"), r.end.position("/Player")), 3.0)
        << "a second of full stick at walking speed";
    // A finger lifted gives the stick back: the creature slows to a stop.
    events.push_back({40, fingerUp(0)});
    Runs lifted = sandboxWithFingers(events, 130);
    Runs held = sandboxWithFingers({events.begin(), events.end() - 1}, 130);
    EXPECT_LT(flatDistance(lifted.start.position("/Player"), lifted.end.position("/Player")),
              flatDistance(held.start.position("/Player"), held.end.position("/Player")) - 2.0);
}

TEST(SandboxTouch, AFingerDraggedOnTheFreeScreenTurnsTheCamera) {
    // On the right half, and on the left half above the stick: anywhere free.
    for (double x : {kPadX - 200, 200.0}) {
        std::vector<ScriptEvent> events;
        dragRight(events, 1, 10, 30, x);
        Runs r = sandboxWithFingers(events, 60);
        EXPECT_GT(cameraTurn(r.start, r.end), 20.0) << x << ": the camera orbits the creature";
        EXPECT_LT(flatDistance(r.start.position("/Player"), r.end.position("/Player")), 0.5)
            << x << ": the creature stays where it is";
    }
}

TEST(SandboxTouch, TwoFingersSteerAndTurnAtOnceAndAThirdBites) {
    std::vector<ScriptEvent> both;
    dragRight(both, 1, 10, 30);
    pushStickForward(both, 10);
    Runs steered = sandboxWithFingers(both, 60);
    EXPECT_GT(flatDistance(steered.start.position("/Player"), steered.end.position("/Player")),
              2.0);
    EXPECT_GT(cameraTurn(steered.start, steered.end), 20.0);

    // A thumb held on the bite button beside the steering one: the shark target takes bites.
    std::vector<ScriptEvent> bite = {{5, teleport("Player", "SharkSpot")},
                                     {10, fingerDown(0, kStickX, kStickY)},
                                     {10, fingerDown(2, kBiteX, kBiteY)}};
    DeepwakeRun run;
    Report bitten = run.play(bite, 400, {"--scene", "sandbox"});
    EXPECT_EQ(bitten.tally("shark"), 1);
}

/// The flat angle between two directions, degrees (0..180).
double angleBetween(double ax, double az, double bx, double bz) {
    double d = std::fabs(std::atan2(ax, az) - std::atan2(bx, bz)) * 180.0 / M_PI;
    return d > 180.0 ? 360.0 - d : d;
}

// The stick pushed forward and to the left, at 60 and at 30 frames a second: creature and camera
// turn together, a little each frame, and the creature swims away from the camera, where the
// player looks, never back towards it.
TEST(SandboxTouch, TheStickSteersTheCreatureWhereThePlayerLooksAtThirtyAndSixtyFps) {
    for (double fps : {60.0, 30.0}) {
        const std::string dt = std::to_string(1.0 / fps);
        const long second = static_cast<long>(fps);
        std::vector<ScriptEvent> events = {{10, fingerDown(0, kStickX, kStickY)},
                                           {11, fingerMove(0, kStickX - 55, kStickY - 70)}};
        DeepwakeRun run;
        std::vector<Report> at;
        for (long frames :
             {10 + second, 11 + second, 10 + 2 * second, 10 + 2 * second + second / 4})
            at.push_back(run.play(events, frames, {"--scene", "sandbox", "--frame-dt", dt}));

        // The turn is a fixed amount a frame, so a second at 30 fps turns half as far.
        EXPECT_GT(cameraTurn(at[0], at[2]), 25.0) << fps << " fps: a second of stick turns";
        EXPECT_LT(cameraTurn(at[0], at[1]), 4.0) << fps << " fps: one frame turns a little";

        // The last quarter second's swim, against the camera's look at the creature.
        const std::vector<double> from = at[2].position("/Player");
        const std::vector<double> to = at[3].position("/Player");
        const std::vector<double> cam = at[3].position("/MainCamera");
        ASSERT_GT(flatDistance(from, to), 0.1) << fps << " fps: the creature swims";
        EXPECT_LT(angleBetween(to[0] - from[0], to[2] - from[2], to[0] - cam[0], to[2] - cam[2]),
                  35.0)
            << fps << " fps: it swims away from the camera, where the player looks";
    }
}

}  // namespace
}  // namespace e2e
