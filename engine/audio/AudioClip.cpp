#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace dw {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
    if (channels_ < 1 || channels_ > 2 || sampleRate_ < 1) {
        Log::error("Audio clip \"{}\": {} channels at {} Hz were refused", name_, channels,
                   sampleRate);
        channels_ = 1;
        sampleRate_ = 44100;
        samples_.clear();
    }
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, int sampleRate,
                                                std::span<const std::int16_t> samples) {
    std::vector<float> f(samples.size());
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
    SDL_RWops* rw = SDL_RWFromConstMem(
        bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        Log::error("Audio clip \"{}\" is not a readable WAV: {}", name, SDL_GetError());
        return nullptr;
    }
    const int outChannels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(outChannels), spec.freq) < 0) {
        Log::error("Audio clip \"{}\": its sample format cannot be converted: {}", name,
                   SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::error("Audio clip \"{}\": conversion failed: {}", name, SDL_GetError());
        return nullptr;
    }
    const std::size_t outBytes =
        cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : static_cast<std::size_t>(length);
    std::vector<float> samples(outBytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(std::move(name), outChannels, spec.freq, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::loadWavFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Audio clip \"{}\" cannot be read", path.string());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return fromWavBytes(path.stem().string(), bytes);
}

float AudioClip::peak() const noexcept {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::abs(s));
    return p;
}

}  // namespace dw
