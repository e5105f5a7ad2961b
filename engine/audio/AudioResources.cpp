// The audio module's named resources: the synthesised clips ("bite", "splash", ...).

#include "engine/audio/AudioSynth.h"
#include "engine/content/Resources.h"

namespace dw {
namespace {

const bool kRegistered = [] {
    Resources::addProvider<AudioClip>([](std::string_view name) { return AudioSynth::make(name); });
    return true;
}();

}  // namespace
}  // namespace dw
