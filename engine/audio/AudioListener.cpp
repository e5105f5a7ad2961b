/*
 * Keeps the master volume in one atomic shared by the whole process and registers the listener
 * component, which has no fields.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/content/ComponentRegistry.h"

namespace dw {
namespace {

std::atomic<float>& masterVolume() {
    static std::atomic<float> v{1.0f};
    return v;
}

}  // namespace

void AudioListener::setVolume(float volume) noexcept {
    // NaN needs its own test because clamp would let it through.
    masterVolume().store(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f),
                         std::memory_order_relaxed);
}

float AudioListener::volume() noexcept {
    return masterVolume().load(std::memory_order_relaxed);
}

DW_COMPONENT(AudioListener) {}

}  // namespace dw
