/*
 * Keeps the list of voices as the one record of what is playing, and passes starts, stops, volumes
 * and pauses on to the back end. `play` adds a voice and `advance`, run in each audio phase,
 * starts those whose clip has become ready, moves them on and removes the finished ones. The end
 * of a sound is thus judged from counted time, not asked of the device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Runtime.h"

namespace dw {

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<NullAudioBackend>()) {
    phaseHandler_ = runtime_.addPhaseHandler(
        phase::kAudio, [this] { advance(runtime_.time().unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    // The handler's lambda holds `this`, so it goes before the voices are stopped.
    phaseHandler_.reset();
    for (const Voice& v : voices_) backend_->stop(v.id);
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    for (const Voice& v : voices_) backend_->stop(v.id);
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setPaused(paused());
    // Voices already running go on from the start on the new back end.
    for (const Voice& v : voices_) {
        // A waiting voice is left out: `startReadyVoices` starts it on whichever back end is
        // current by then.
        if (!v.waiting) backend_->start(v.id, v.clip, v.volume, v.pitch, v.loop);
    }
}

bool AudioSystem::openDevice(std::string& error) {
    auto device = SdlAudioBackend::open(error);
    if (!device) return false;
    setBackend(std::move(device));
    return true;
}

VoiceId AudioSystem::play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                          bool loop) {
    if (!clip) return 0;
    // An unfinished clip is not asked for its frames here; `startReadyVoices` drops it later if it
    // proves empty.
    const bool waiting = !waitForClips_ && !clip->ready();
    if (!waiting && clip->frames() == 0) return 0;
    // `advance` multiplies time by pitch, so a pitch of zero or below would never bring the voice
    // to its end.
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    VoiceId id = nextId_++;
    // 0 means no voice, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back({id, clip, 0.0f, volume, pitch, loop, waiting});
    if (!waiting) backend_->start(id, std::move(clip), volume, pitch, loop);
    return id;
}

void AudioSystem::startReadyVoices() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->waiting && it->clip->ready()) {
            if (it->clip->frames() == 0) {
                it = voices_.erase(it);
                continue;
            }
            it->waiting = false;
            backend_->start(it->id, it->clip, it->volume, it->pitch, it->loop);
        }
        ++it;
    }
}

void AudioSystem::stop(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    backend_->stop(id);
}

void AudioSystem::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) {
        v->volume = volume;
        backend_->setVolume(id, volume);
    }
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

bool AudioSystem::isPlaying(VoiceId id) const {
    return id != 0 && find(id) != nullptr;
}

float AudioSystem::time(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0.0f;
}

void AudioSystem::pause() {
    // Pauses nest: after two pauses, one `resume` leaves the count at 1 and the back end silent.
    if (pauses_++ == 0) backend_->setPaused(true);
}

void AudioSystem::resume() {
    if (pauses_ == 0) return;
    if (--pauses_ == 0) backend_->setPaused(false);
}

void AudioSystem::advance(float seconds) {
    // Runs even while paused, so a voice may start on a paused back end with its position held at
    // 0.
    startReadyVoices();
    if (paused() || !std::isfinite(seconds) || seconds <= 0.0f) return;
    for (Voice& v : voices_) {
        if (v.waiting) continue;
        v.position += seconds * v.pitch;
        const float length = v.clip->length();
        // The remainder covers a frame longer than the loop: 4.5 s into a 2 s clip becomes 0.5 s.
        if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->waiting && !it->loop && it->position >= it->clip->length()) {
            backend_->stop(it->id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dw
