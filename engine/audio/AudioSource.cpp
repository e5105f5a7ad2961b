/*
 * Plays sounds through the AudioSystem service and remembers their voice ids, where 0 means no
 * voice. The source's own clip has one voice, and one-shots are kept in a list with their volume
 * scales. Volume and mute reach running voices only through refreshVolume; pitch and loop are read
 * when a sound starts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace dw {

float AudioSource::effectiveVolume(float scale) const {
    // Mute wins over everything; otherwise a volume of 0.8 with a scale of 2 is cut from 1.6 to 1.
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

void AudioSource::play() {
    AudioSystem& audio = runtime().service<AudioSystem>();
    if (voice_) audio.stop(voice_);
    voice_ = audio.play(clip, effectiveVolume(), pitch, loop);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    AudioSystem& audio = runtime().service<AudioSystem>();
    // Finished one-shots are dropped here, which keeps the list from growing with every sound
    // played.
    std::erase_if(oneShots_, [&audio](const auto& v) { return !audio.isPlaying(v.first); });
    if (VoiceId id = audio.play(std::move(oneShot), effectiveVolume(volumeScale), pitch, false)) {
        oneShots_.emplace_back(id, volumeScale);
    }
}

// Clearing the ids makes a second call do nothing, as when onDestroy follows onDisable.
void AudioSource::stop() {
    AudioSystem& audio = runtime().service<AudioSystem>();
    if (voice_) audio.stop(voice_);
    voice_ = 0;
    for (const auto& v : oneShots_) audio.stop(v.first);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return voice_ && runtime().service<AudioSystem>().isPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ ? runtime().service<AudioSystem>().time(voice_) : 0.0f;
}

void AudioSource::refreshVolume() {
    AudioSystem& audio = runtime().service<AudioSystem>();
    if (voice_) audio.setVolume(voice_, effectiveVolume());
    // The stored scale keeps each one-shot's loudness relative to the source.
    for (const auto& v : oneShots_) audio.setVolume(v.first, effectiveVolume(v.second));
}

void AudioSource::onEnable() {
    // Runs at every enable, so a source that is switched off and on starts its clip from the
    // beginning.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

DW_COMPONENT(AudioSource) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute);
}

}  // namespace dw
