/*
 * Game-side calls edit a list of voices, and SDL's audio thread walks that list in mix() to fill
 * each output buffer. The two sides share voices_ and paused_: the setters take the device lock,
 * and SDL holds the same lock while it runs the callback, so mix() takes none itself. open() has
 * to store the device rate before start() is used, because a voice's step is worked out from it
 * once.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioListener.h"

namespace dw {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio: ") + SDL_GetError();
            return nullptr;
        }
        // Set only after a successful init here, so the destructor never shuts down a subsystem
        // that was already running.
        b->ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: low enough for hits, high enough for a busy frame
    want.callback = &SdlAudioBackend::callback;
    want.userdata = b.get();
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request, so mix() can count on stereo floats.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;  // the destructor gives the subsystem back
    }
    b->rate_ = have.freq;
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing comes first: no callback can run after it, so voices_ can then be destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::start(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume,
                            float pitch, bool loop) {
    // mix() relies on this: with no frames, its fmod would divide by zero and its last-frame index
    // would wrap around.
    if (!clip || clip->frames() == 0) return;
    // A 44100 Hz clip at pitch 1 on a 48000 Hz device advances 0.91875 source frames per output
    // frame.
    double step = static_cast<double>(clip->frequency()) * static_cast<double>(pitch) /
                  static_cast<double>(rate_);
    Voice v{id, std::move(clip), 0.0, step, volume, loop};
    SDL_LockAudioDevice(device_);
    voices_.push_back(std::move(v));
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::stop(VoiceId id) {
    std::shared_ptr<const AudioClip> release;  // freed outside the lock
    SDL_LockAudioDevice(device_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it != voices_.end()) {
        release = std::move(it->clip);
        voices_.erase(it);
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::setVolume(VoiceId id, float volume) {
    SDL_LockAudioDevice(device_);
    for (Voice& v : voices_) {
        if (v.id == id) v.volume = volume;
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::setPaused(bool paused) {
    SDL_LockAudioDevice(device_);
    paused_ = paused;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start silent; a paused mixer returns just this
    // silence and leaves positions untouched.
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    if (paused_) return;
    const float master = AudioListener::volume();
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples();
        const int ch = v.clip->channels();
        const double total = static_cast<double>(v.clip->frames());
        const float gain = std::clamp(v.volume, 0.0f, 1.0f) * master;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= total) {
                if (!v.loop) break;
                // Keeping the remainder avoids a jump in timing: position 10.4 in a 10-frame clip
                // becomes 0.4.
                v.position = std::fmod(v.position, total);
            }
            // Linear interpolation between neighbouring source frames.
            std::size_t i = static_cast<std::size_t>(v.position);
            // On the last frame j equals i, which keeps the read inside the clip.
            std::size_t j = std::min(i + 1, static_cast<std::size_t>(total) - 1);
            float t = static_cast<float>(v.position - static_cast<double>(i));
            float l = s[i * ch] + (s[j * ch] - s[i * ch]) * t;
            float r = ch == 2 ? s[i * 2 + 1] + (s[j * 2 + 1] - s[i * 2 + 1]) * t : l;
            out[f * 2] += l * gain;
            out[f * 2 + 1] += r * gain;
            v.position += v.step;
        }
    }
    // Clamped after all voices are summed: two at 0.8 give 1.6, written as 1.0.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Finished voices stay until the game side stops them: no freeing on the audio thread.
}

}  // namespace dw
