#include "game/player/ShipClips.h"

#include <string>

#include "engine/content/Resources.h"

using dw::Vec3;

namespace {

constexpr int kParts = 3;
// Where the flames and the puffs sit in the fire (the template puts them there too).
constexpr Vec3 kFlames[kParts] = {{0.0f, 0.5f, 0.0f}, {0.5f, 0.4f, 0.6f}, {-0.45f, 0.35f, -0.5f}};
constexpr Vec3 kFlameSize{0.9f, 1.4f, 0.9f};
constexpr Vec3 kSmokeStart{0.0f, 1.2f, 0.0f};

std::shared_ptr<dw::AnimationClip> fire(const std::string& name) {
    constexpr float kLength = 1.8f;
    constexpr int kKeys = 6;
    auto clip = std::make_shared<dw::AnimationClip>(name, kLength, dw::WrapMode::Loop);
    for (int i = 0; i < kParts; ++i) {
        auto& flame = clip->track("Flame" + std::to_string(i));
        flame.setInterpolation(dw::Interpolation::Smooth);
        for (int k = 0; k <= kKeys; ++k) {
            // Each flame flickers out of step with its neighbour; an even count of keys makes the
            // loop's ends match.
            const float t = kLength * static_cast<float>(k) / kKeys;
            const float h = (k + i) % 2 == 0 ? 1.15f : 0.8f;
            flame.addScaleKey(t, {kFlameSize.x / h, kFlameSize.y * h, kFlameSize.z / h});
            flame.addPositionKey(t, kFlames[i]);
        }

        // Each puff starts a third of a loop after the one before, rising and swelling as it
        // goes, and starts again small at the bottom.
        auto& smoke = clip->track("Smoke" + std::to_string(i));
        const float offset = kLength * static_cast<float>(i) / kParts;
        const Vec3 top = kSmokeStart + Vec3(0.4f, 4.0f, 0.0f);
        const auto at = [&](float share) { return kSmokeStart + (top - kSmokeStart) * share; };
        const auto size = [](float share) { return Vec3(0.5f + 1.6f * share); };
        const float start = offset / kLength;
        if (i == 0) {
            smoke.addPositionKey(0.0f, at(0.0f)).addPositionKey(kLength, at(1.0f));
            smoke.addScaleKey(0.0f, size(0.0f)).addScaleKey(kLength, size(1.0f));
            continue;
        }
        const float peak = kLength - offset;
        smoke.addPositionKey(0.0f, at(start))
            .addPositionKey(peak, at(1.0f))
            .addPositionKey(peak + 0.001f, at(0.0f))
            .addPositionKey(kLength, at(start));
        smoke.addScaleKey(0.0f, size(start))
            .addScaleKey(peak, size(1.0f))
            .addScaleKey(peak + 0.001f, size(0.0f))
            .addScaleKey(kLength, size(start));
    }
    return clip;
}

// Registered when the module loads, so a content check finds the clips too.
const bool kRegistered = [] {
    dw::Resources::addProvider<dw::AnimationClip>(
        [](std::string_view name) { return ShipClips::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::AnimationClip> ShipClips::byName(std::string_view name) {
    if (name == "ship_fire") return fire(std::string(name));
    return nullptr;
}
