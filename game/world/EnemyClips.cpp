#include "game/world/EnemyClips.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/content/Resources.h"

using dw::AnimationClip;
using dw::Vec3;
using dw::WrapMode;

namespace {

constexpr const char* kPivot = "Pivot";
constexpr const char* kTail = "Pivot/Tail";
constexpr const char* kJaw = "Pivot/Jaw";
constexpr const char* kLegs[] = {"Pivot/LegFL", "Pivot/LegFR", "Pivot/LegBL", "Pivot/LegBR"};
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kKeys = 8;

using Clip = std::shared_ptr<AnimationClip>;

/// How a creature's body moves: which way its tail beats and whether it has a jaw and legs.
struct Rig {
    Vec3 tailAxis;  // Euler axis of the tail beat: yaw (sideways) or pitch (up and down)
    bool jaw = true;
    bool legs = false;
};

constexpr Rig kSideBeat{{0.0f, 1.0f, 0.0f}, true, false};
constexpr Rig kUpDownBeat{{1.0f, 0.0f, 0.0f}, true, false};
constexpr Rig kMermaid{{1.0f, 0.0f, 0.0f}, false, false};
constexpr Rig kCrocodile{{0.0f, 1.0f, 0.0f}, true, true};

void restJaw(AnimationClip& clip, const Rig& rig, float length) {
    if (rig.jaw) clip.track(kJaw).addEulerKey(0.0f, Vec3(0.0f)).addEulerKey(length, Vec3(0.0f));
}

/// The legs: `swing` degrees back and forth in diagonal pairs (walking), or all folded back by
/// `fold` (swimming), over one loop of `length`.
void keyLegs(AnimationClip& clip, const Rig& rig, float length, float swing, float fold) {
    if (!rig.legs) return;
    for (int leg = 0; leg < 4; ++leg) {
        auto& track = clip.track(kLegs[leg]).setInterpolation(dw::Interpolation::Smooth);
        const float phase = (leg == 0 || leg == 3) ? 0.0f : std::numbers::pi_v<float>;
        for (int k = 0; k <= kKeys; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / kKeys + phase;
            track.addEulerKey(length * static_cast<float>(k) / kKeys,
                              {fold + swing * std::sin(a), 0.0f, 0.0f});
        }
    }
}

/// Swimming (or walking, or idling): the tail beats `tailAngle` degrees about its axis, the body
/// sways a fifth of that against it and bobs by `bob`, once per `length`.
Clip swimming(const std::string& name, const Rig& rig, float length, float tailAngle, float bob,
              float legSwing, float legFold) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    auto& pivot = clip->track(kPivot).setInterpolation(dw::Interpolation::Smooth);
    auto& tail = clip->track(kTail).setInterpolation(dw::Interpolation::Smooth);
    for (int k = 0; k <= kKeys; ++k) {
        const float t = length * static_cast<float>(k) / kKeys;
        const float phase = kTwoPi * static_cast<float>(k) / kKeys;
        const float s = std::sin(phase);
        pivot.addPositionKey(t, {0.0f, bob * std::cos(phase), 0.0f});
        pivot.addEulerKey(t, rig.tailAxis * (-0.2f * tailAngle * s));
        tail.addEulerKey(t, rig.tailAxis * (tailAngle * s));
    }
    restJaw(*clip, rig, length);
    keyLegs(*clip, rig, length, legSwing, legFold);
    return clip;
}

/// A strike: the body draws back and lunges `lunge` forward while the jaw snaps open and shut;
/// `rear` pitches the body up first (a spit or a ram).
Clip strike(const std::string& name, const Rig& rig, float length, float lunge, float rear,
            float legFold) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Once);
    clip->track(kPivot)
        .setInterpolation(dw::Interpolation::Smooth)
        .addPositionKey(0.0f, Vec3(0.0f))
        .addPositionKey(length * 0.4f, {0.0f, 0.05f, -0.3f * lunge})
        .addPositionKey(length * 0.6f, {0.0f, 0.0f, lunge})
        .addPositionKey(length, Vec3(0.0f))
        .addEulerKey(0.0f, Vec3(0.0f))
        .addEulerKey(length * 0.4f, {-rear, 0.0f, 0.0f})
        .addEulerKey(length * 0.6f, {rear * 0.5f, 0.0f, 0.0f})
        .addEulerKey(length, Vec3(0.0f));
    clip->track(kTail)
        .addEulerKey(0.0f, Vec3(0.0f))
        .addEulerKey(length * 0.5f, rig.tailAxis * 20.0f)
        .addEulerKey(length, Vec3(0.0f));
    if (rig.jaw) {
        clip->track(kJaw)
            .addEulerKey(0.0f, Vec3(0.0f))
            .addEulerKey(length * 0.4f, {35.0f, 0.0f, 0.0f})
            .addEulerKey(length * 0.65f, {-2.0f, 0.0f, 0.0f})
            .addEulerKey(length, Vec3(0.0f));
    }
    keyLegs(*clip, rig, length, 0.0f, legFold);
    return clip;
}

/// A flinch: the body jerks back, rolls and rights itself; the jaw gapes.
Clip flinch(const std::string& name, const Rig& rig) {
    constexpr float kLength = 0.35f;
    auto clip = std::make_shared<AnimationClip>(name, kLength, WrapMode::Once);
    clip->track(kPivot)
        .addPositionKey(0.0f, Vec3(0.0f))
        .addPositionKey(0.07f, {0.0f, 0.1f, -0.35f})
        .addPositionKey(kLength, Vec3(0.0f))
        .addEulerKey(0.0f, Vec3(0.0f))
        .addEulerKey(0.07f, {-15.0f, 0.0f, 18.0f})
        .addEulerKey(0.18f, {-5.0f, 0.0f, -8.0f})
        .addEulerKey(kLength, Vec3(0.0f));
    if (rig.jaw) {
        clip->track(kJaw)
            .addEulerKey(0.0f, Vec3(0.0f))
            .addEulerKey(0.07f, {25.0f, 0.0f, 0.0f})
            .addEulerKey(kLength, Vec3(0.0f));
    }
    return clip;
}

struct Recipe {
    const char* name;
    std::function<Clip(const std::string&)> make;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {"shark_swim",
         [](const std::string& n) { return swimming(n, kSideBeat, 0.9f, 28.0f, 0.03f, 0, 0); }},
        {"shark_idle",
         [](const std::string& n) { return swimming(n, kSideBeat, 2.6f, 12.0f, 0.06f, 0, 0); }},
        {"shark_bite",
         [](const std::string& n) { return strike(n, kSideBeat, 0.7f, 0.6f, 6.0f, 0); }},
        {"shark_hurt", [](const std::string& n) { return flinch(n, kSideBeat); }},
        {"dolphin_swim",
         [](const std::string& n) { return swimming(n, kUpDownBeat, 0.8f, 25.0f, 0.08f, 0, 0); }},
        {"dolphin_idle",
         [](const std::string& n) { return swimming(n, kUpDownBeat, 2.2f, 10.0f, 0.1f, 0, 0); }},
        {"dolphin_ram",
         [](const std::string& n) { return strike(n, kUpDownBeat, 0.6f, 0.8f, 12.0f, 0); }},
        {"dolphin_hurt", [](const std::string& n) { return flinch(n, kUpDownBeat); }},
        {"mermaid_swim",
         [](const std::string& n) { return swimming(n, kMermaid, 1.1f, 30.0f, 0.06f, 0, 0); }},
        {"mermaid_idle",
         [](const std::string& n) { return swimming(n, kMermaid, 2.8f, 12.0f, 0.12f, 0, 0); }},
        {"mermaid_strike",
         [](const std::string& n) { return strike(n, kMermaid, 0.6f, 0.5f, 10.0f, 0); }},
        {"mermaid_cast",
         [](const std::string& n) { return strike(n, kMermaid, 0.9f, 0.2f, 25.0f, 0); }},
        {"mermaid_hurt", [](const std::string& n) { return flinch(n, kMermaid); }},
        {"crocodile_walk",
         [](const std::string& n) { return swimming(n, kCrocodile, 1.0f, 10.0f, 0.03f, 30, 0); }},
        {"crocodile_idle",
         [](const std::string& n) { return swimming(n, kCrocodile, 3.0f, 6.0f, 0.01f, 0, 0); }},
        {"crocodile_bite",
         [](const std::string& n) { return strike(n, kCrocodile, 0.6f, 0.5f, 8.0f, 0); }},
        {"crocodile_hurt", [](const std::string& n) { return flinch(n, kCrocodile); }},
        // In water the legs fold back along the body and the tail does the swimming.
        {"Swiming Leg",
         [](const std::string& n) { return swimming(n, kCrocodile, 0.9f, 30.0f, 0.04f, 8, -70); }},
        {"Swiming Attack",
         [](const std::string& n) { return strike(n, kCrocodile, 0.6f, 0.6f, 6.0f, -70); }},
    };
    return all;
}

// Registered when the module loads, so a content check finds the clips too.
const bool kRegistered = [] {
    dw::Resources::addProvider<AnimationClip>(
        [](std::string_view name) { return EnemyClips::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<AnimationClip> EnemyClips::byName(std::string_view name) {
    for (const Recipe& r : recipes()) {
        if (name == r.name) return r.make(r.name);
    }
    return nullptr;
}

const std::vector<const char*>& EnemyClips::names() {
    static const std::vector<const char*> all = [] {
        std::vector<const char*> out;
        for (const Recipe& r : recipes()) out.push_back(r.name);
        return out;
    }();
    return all;
}
