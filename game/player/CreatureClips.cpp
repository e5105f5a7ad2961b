#include "game/player/CreatureClips.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/content/Resources.h"

using dw::AnimationClip;
using dw::Vec3;
using dw::WrapMode;

namespace {

constexpr const char* kTorso = "Torso";
constexpr const char* kJaw = "Torso/Head/Jaw";
constexpr const char* kFinLeft = "Torso/FinLeft";
constexpr const char* kFinRight = "Torso/FinRight";
constexpr const char* kTail = "Torso/Tail";
constexpr const char* kTailEnd = "Torso/Tail/TailEnd";
// Rest places of the pivots in the model (the template puts them there too).
constexpr Vec3 kTorsoRest{0.0f, 1.0f, 0.0f};

using Clip = std::shared_ptr<AnimationClip>;

/// A swimming stroke: the tail and fluke beat from side to side (the fluke half a beat late),
/// the fins sweep and the body bobs, `beats` times per clip. `bank` rolls the body into a turn
/// (negative: to the right) and bends the tail out of it.
Clip swimming(const std::string& name, float length, float tailAngle, float bob, float bank) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    constexpr int kKeys = 8;
    auto& torso = clip->track(kTorso).setInterpolation(dw::Interpolation::Smooth);
    auto& tail = clip->track(kTail).setInterpolation(dw::Interpolation::Smooth);
    auto& tailEnd = clip->track(kTailEnd).setInterpolation(dw::Interpolation::Smooth);
    auto& finLeft = clip->track(kFinLeft).setInterpolation(dw::Interpolation::Smooth);
    auto& finRight = clip->track(kFinRight).setInterpolation(dw::Interpolation::Smooth);
    auto& jaw = clip->track(kJaw);
    for (int k = 0; k <= kKeys; ++k) {
        const float t = length * static_cast<float>(k) / kKeys;
        const float phase = 2.0f * 3.14159265f * static_cast<float>(k) / kKeys;
        const float s = std::sin(phase);
        const float late = std::sin(phase - 1.2f);
        torso.addPositionKey(t, kTorsoRest + Vec3(0.0f, bob * std::cos(phase), 0.0f));
        torso.addEulerKey(t, {2.0f * std::cos(phase), 3.0f * s, bank});
        tail.addEulerKey(t, {0.0f, tailAngle * s - bank * 0.6f, 0.0f});
        tailEnd.addEulerKey(t, {0.0f, tailAngle * 1.4f * late, 0.0f});
        finLeft.addEulerKey(t, {0.0f, 0.0f, -12.0f * std::cos(phase)});
        finRight.addEulerKey(t, {0.0f, 0.0f, 12.0f * std::cos(phase)});
    }
    jaw.addEulerKey(0.0f, {0.0f, 0.0f, 0.0f}).addEulerKey(length, {0.0f, 0.0f, 0.0f});
    return clip;
}

/// A bite: the jaw snaps open and shut while the body lunges; `twist` adds a sideways swipe
/// (yaw) and `spin` a roll about the body's length.
Clip bite(const std::string& name, float length, float twist, float spin) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Once);
    clip->track(kJaw)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(length * 0.35f, {38.0f, 0.0f, 0.0f})
        .addEulerKey(length * 0.6f, {-2.0f, 0.0f, 0.0f})
        .addEulerKey(length, {0.0f, 0.0f, 0.0f});
    clip->track(kTorso)
        .setInterpolation(dw::Interpolation::Smooth)
        .addPositionKey(0.0f, kTorsoRest)
        .addPositionKey(length * 0.35f, kTorsoRest + Vec3(0.0f, 0.05f, -0.25f))
        .addPositionKey(length * 0.6f, kTorsoRest + Vec3(0.0f, 0.0f, 0.45f))
        .addPositionKey(length, kTorsoRest)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(length * 0.35f, {-8.0f, -twist, spin * 0.4f})
        .addEulerKey(length * 0.6f, {6.0f, twist, spin})
        .addEulerKey(length, {0.0f, 0.0f, spin});
    clip->track(kTail)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(length * 0.5f, {0.0f, twist * 1.5f, 0.0f})
        .addEulerKey(length, {0.0f, 0.0f, 0.0f});
    return clip;
}

/// A dodge roll of half a second: one full turn of the body about `axis` (Euler degrees per
/// turn), with the fins tucked in.
Clip roll(const std::string& name, Vec3 turn) {
    constexpr float kLength = 0.5f;
    auto clip = std::make_shared<AnimationClip>(name, kLength, WrapMode::Once);
    clip->track(kTorso)
        .addPositionKey(0.0f, kTorsoRest)
        .addPositionKey(kLength * 0.5f, kTorsoRest + Vec3(0.0f, 0.3f, 0.0f))
        .addPositionKey(kLength, kTorsoRest)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(kLength * 0.5f, turn * 0.5f)
        .addEulerKey(kLength, turn);
    for (const char* fin : {kFinLeft, kFinRight}) {
        const float side = fin == kFinLeft ? 1.0f : -1.0f;
        clip->track(fin)
            .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
            .addEulerKey(kLength * 0.2f, {0.0f, side * 50.0f, 0.0f})
            .addEulerKey(kLength * 0.8f, {0.0f, side * 50.0f, 0.0f})
            .addEulerKey(kLength, {0.0f, 0.0f, 0.0f});
    }
    return clip;
}

Clip hurt(const std::string& name) {
    constexpr float kLength = 0.4f;
    auto clip = std::make_shared<AnimationClip>(name, kLength, WrapMode::Once);
    clip->track(kTorso)
        .addPositionKey(0.0f, kTorsoRest)
        .addPositionKey(0.08f, kTorsoRest + Vec3(0.0f, 0.1f, -0.35f))
        .addPositionKey(kLength, kTorsoRest)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(0.08f, {-18.0f, 0.0f, 8.0f})
        .addEulerKey(0.2f, {-6.0f, 0.0f, -4.0f})
        .addEulerKey(kLength, {0.0f, 0.0f, 0.0f});
    clip->track(kJaw)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(0.08f, {25.0f, 0.0f, 0.0f})
        .addEulerKey(kLength, {0.0f, 0.0f, 0.0f});
    return clip;
}

/// One bite of chewing, played again and again while the eat or drink button is held; it keys
/// only the jaw and the body's pitch, so on a layer over the swimming the tail keeps beating.
Clip eating(const std::string& name) {
    constexpr float kLength = 0.6f;
    auto clip = std::make_shared<AnimationClip>(name, kLength, WrapMode::Once);
    clip->track(kJaw)
        .setInterpolation(dw::Interpolation::Smooth)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(kLength * 0.25f, {22.0f, 0.0f, 0.0f})
        .addEulerKey(kLength * 0.5f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(kLength * 0.75f, {18.0f, 0.0f, 0.0f})
        .addEulerKey(kLength, {0.0f, 0.0f, 0.0f});
    clip->track(kTorso)
        .setInterpolation(dw::Interpolation::Smooth)
        .addEulerKey(0.0f, {0.0f, 0.0f, 0.0f})
        .addEulerKey(kLength * 0.5f, {6.0f, 0.0f, 0.0f})
        .addEulerKey(kLength, {0.0f, 0.0f, 0.0f});
    return clip;
}

// The resting poses of the den: the body settled lower with the nose down a little, the tail
// drooping and the fins laid flat; asleep it also lies over on one side.
struct RestPose {
    Vec3 torso;       // torso position
    Vec3 torsoTurn;   // torso Euler angles
    float tailDroop;  // tail pitch, degrees
    float finFold;    // fin roll, degrees (towards the body)
};
constexpr RestPose kAwake{kTorsoRest, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f};
constexpr RestPose kResting{
    kTorsoRest + Vec3(0.0f, -0.35f, 0.0f), {6.0f, 0.0f, 0.0f}, 12.0f, 25.0f};
constexpr RestPose kAsleep{kTorsoRest + Vec3(0.0f, -0.5f, 0.0f), {8.0f, 0.0f, 18.0f}, 16.0f, 30.0f};

void keyPose(AnimationClip& clip, float t, const RestPose& pose) {
    clip.track(kTorso).addPositionKey(t, pose.torso).addEulerKey(t, pose.torsoTurn);
    clip.track(kTail).addEulerKey(t, {pose.tailDroop, 0.0f, 0.0f});
    clip.track(kTailEnd).addEulerKey(t, {pose.tailDroop * 0.5f, 0.0f, 0.0f});
    clip.track(kFinLeft).addEulerKey(t, {0.0f, 0.0f, pose.finFold});
    clip.track(kFinRight).addEulerKey(t, {0.0f, 0.0f, -pose.finFold});
    clip.track(kJaw).addEulerKey(t, {0.0f, 0.0f, 0.0f});
}

/// Settling from one pose into another over `length`, holding the last one afterwards.
Clip settle(const std::string& name, float length, const RestPose& from, const RestPose& to) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::ClampForever);
    for (const char* part : {kTorso, kTail, kTailEnd, kFinLeft, kFinRight})
        clip->track(part).setInterpolation(dw::Interpolation::Smooth);
    keyPose(*clip, 0.0f, from);
    keyPose(*clip, length, to);
    return clip;
}

/// A pose held with slow breathing: the body rises and sinks a little, over and over.
Clip breathing(const std::string& name, float length, const RestPose& pose) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    for (const char* part : {kTorso, kTail, kTailEnd, kFinLeft, kFinRight})
        clip->track(part).setInterpolation(dw::Interpolation::Smooth);
    RestPose breath = pose;
    breath.torso += Vec3(0.0f, 0.04f, 0.0f);
    breath.finFold -= 4.0f;
    keyPose(*clip, 0.0f, pose);
    keyPose(*clip, length * 0.5f, breath);
    keyPose(*clip, length, pose);
    return clip;
}

/// Air bubbles rising from the creature while it is in water, over and over.
Clip bubbles(const std::string& name) {
    constexpr float kLength = 1.5f;
    auto clip = std::make_shared<AnimationClip>(name, kLength, WrapMode::Loop);
    const Vec3 starts[] = {{-0.3f, 1.6f, 1.2f}, {0.25f, 1.5f, 0.8f}, {0.0f, 1.7f, 0.2f}};
    for (int i = 0; i < 3; ++i) {
        // Each bubble starts a third of a loop after the one before.
        const float offset = kLength * static_cast<float>(i) / 3.0f;
        auto& track = clip->track("Bubble" + std::to_string(i));
        const Vec3 from = starts[i];
        const Vec3 to = from + Vec3(0.1f, 1.6f, 0.0f);
        if (i == 0) {
            track.addPositionKey(0.0f, from).addPositionKey(kLength, to);
            continue;
        }
        // It reaches the top part way through the loop and starts again from the bottom.
        const float top = kLength - offset;
        const Vec3 start = from + (to - from) * (offset / kLength);
        track.addPositionKey(0.0f, start)
            .addPositionKey(top, to)
            .addPositionKey(top + 0.001f, from)
            .addPositionKey(kLength, start);
    }
    return clip;
}

struct Recipe {
    const char* name;
    std::function<Clip(const std::string&)> make;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {"creature_idle",
         [](const std::string& n) { return swimming(n, 2.4f, 9.0f, 0.06f, 0.0f); }},
        {"creature_swim",
         [](const std::string& n) { return swimming(n, 0.8f, 24.0f, 0.04f, 0.0f); }},
        {"creature_swimSlow",
         [](const std::string& n) { return swimming(n, 1.4f, 15.0f, 0.05f, 0.0f); }},
        {"creature_swimLeft",
         [](const std::string& n) { return swimming(n, 1.0f, 16.0f, 0.04f, 14.0f); }},
        {"creature_swimRight",
         [](const std::string& n) { return swimming(n, 1.0f, 16.0f, 0.04f, -14.0f); }},
        {"creature_hurt", [](const std::string& n) { return hurt(n); }},
        {"creature_bite1", [](const std::string& n) { return bite(n, 0.45f, 0.0f, 0.0f); }},
        {"creature_bite2", [](const std::string& n) { return bite(n, 0.45f, 22.0f, 0.0f); }},
        {"creature_bite3", [](const std::string& n) { return bite(n, 0.6f, -10.0f, 360.0f); }},
        {"creature_rollForward",
         [](const std::string& n) {
             return roll(n, {360.0f, 0.0f, 0.0f});
         }},
        {"creature_rollBack",
         [](const std::string& n) {
             return roll(n, {-360.0f, 0.0f, 0.0f});
         }},
        {"creature_rollLeft",
         [](const std::string& n) {
             return roll(n, {0.0f, 0.0f, 360.0f});
         }},
        {"creature_rollRight",
         [](const std::string& n) {
             return roll(n, {0.0f, 0.0f, -360.0f});
         }},
        {"creature_bubbles", [](const std::string& n) { return bubbles(n); }},
        {"Eating", [](const std::string& n) { return eating(n); }},
        {"StartRest", [](const std::string& n) { return settle(n, 1.0f, kAwake, kResting); }},
        {"Go To Sleep", [](const std::string& n) { return settle(n, 1.5f, kResting, kAsleep); }},
        {"Rest", [](const std::string& n) { return breathing(n, 3.0f, kResting); }},
        {"EndRest", [](const std::string& n) { return settle(n, 0.8f, kAsleep, kAwake); }},
        {"End Rest", [](const std::string& n) { return settle(n, 0.8f, kResting, kAwake); }},
    };
    return all;
}

// Registered when the module loads, so a content check finds the clips too.
const bool kRegistered = [] {
    dw::Resources::addProvider<AnimationClip>(
        [](std::string_view name) { return CreatureClips::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<AnimationClip> CreatureClips::byName(std::string_view name) {
    for (const Recipe& r : recipes()) {
        if (name == r.name) return r.make(r.name);
    }
    return nullptr;
}

const std::vector<const char*>& CreatureClips::names() {
    static const std::vector<const char*> all = [] {
        std::vector<const char*> out;
        for (const Recipe& r : recipes()) out.push_back(r.name);
        return out;
    }();
    return all;
}
