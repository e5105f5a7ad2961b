/*
 * Builds clips from samples, PCM, WAV data or a function run on a thread. Both constructors go
 * through the Pending one, which checks the format and leaves the clip not ready; setSamples then
 * fills the store and ready_ is set last. That release store is what lets other threads read the
 * samples without a lock, so samples_ must not change afterwards. The WAV loaders narrow step by
 * step, from file to bytes to decoded samples, and return nullptr at the first failure.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/WavDecoder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace dw {
namespace {

// Minutes of CD-quality sound; far beyond any clip of the game.
constexpr std::size_t kMaxWavFileBytes = std::size_t{64} << 20;

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : AudioClip(Pending{}, std::move(name), channels, sampleRate) {
    setSamples(std::move(samples));
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(Pending, std::string name, int channels, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), ready_(false) {
    // A refused format is replaced by a valid one, so frames() and length() never divide by zero.
    if (channels_ < 1 || channels_ > 2 || sampleRate_ < 1) {
        Log::error("Audio clip \"{}\": {} channels at {} Hz were refused", name_, channels,
                   sampleRate);
        channels_ = 1;
        sampleRate_ = 44100;
        refused_ = true;  // the clip stays empty
    }
}

// The thread writes through a plain pointer to this clip, so it must end before the members go.
// Destroying a thread that is still joinable would also terminate the program.
AudioClip::~AudioClip() {
    if (maker_.joinable()) maker_.join();
}

void AudioClip::setSamples(std::vector<float> samples) {
    if (refused_) samples.clear();
    samples_ = std::move(samples);
    // Drops a trailing partial frame: 5 stereo samples become 4, so the size is a multiple of the
    // channel count.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::makeAsync(std::string name, int channels, int sampleRate,
                                                std::function<std::vector<float>()> make) {
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(Pending{}, std::move(name), channels, sampleRate));
    // The thread sees only the clip's sample store and its flag; the clip outlives it (joined).
    AudioClip* target = clip.get();
    clip->maker_ = std::thread([target, make = std::move(make)] {
        // The samples must be in place before the flag is set, and the flag set before waiters are
        // woken. An exception leaving make would end the program, as nothing on this thread
        // catches it.
        target->setSamples(make());
        target->ready_.store(true, std::memory_order_release);
        target->ready_.notify_all();
    });
    return clip;
}

// A finished clip passes at the first load without blocking. The acquire load pairs with the
// release store, so the samples are visible once this returns.
void AudioClip::wait() const noexcept {
    while (!ready_.load(std::memory_order_acquire)) ready_.wait(false, std::memory_order_acquire);
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, int sampleRate,
                                                std::span<const std::int16_t> samples) {
    std::vector<float> f(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(f));
}

std::shared_ptr<AudioClip> AudioClip::fromWavBytes(std::string name,
                                                   std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        Log::error("Audio clip \"{}\": no WAV data", name);
        return nullptr;
    }
    std::string error;
    std::optional<WavSamples> wav = decodeWav(bytes, error);
    if (!wav) {
        Log::error("Audio clip \"{}\" is not a readable WAV: {}", name, error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), wav->channels, wav->sampleRate,
                                       std::move(wav->samples));
}

std::shared_ptr<AudioClip> AudioClip::loadWavFile(const std::filesystem::path& path) {
    FileReadResult read = readFileBytes(path, kMaxWavFileBytes);
    if (!read.ok()) {
        Log::error("Audio clip \"{}\" {}", path.string(), read.error);
        return nullptr;
    }
    // The clip is named after the file without folder or extension: sounds/bite.wav becomes bite.
    return fromWavBytes(path.stem().string(), read.bytes);
}

// Waits for a clip still being made; an empty clip gives 0.
float AudioClip::peak() const noexcept {
    float p = 0.0f;
    for (float s : samples()) p = std::max(p, std::abs(s));
    return p;
}

}  // namespace dw
