#pragma once
// AudioClip: a sound in memory as interleaved float samples (mono or stereo), loaded from a WAV
// file or bytes, made from 16-bit PCM, or synthesised (see AudioSynth).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dw {

class AudioClip {
public:
    /// `samples` interleaved; channels 1 or 2 (others are refused: an empty clip is made).
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int channels, int sampleRate,
                                                std::span<const std::int16_t> samples);
    /// A WAV file's bytes (PCM or float, see WavDecoder), as float at the file's own rate; more
    /// than two channels are mixed to stereo. nullptr, with a log line, for anything that is
    /// not a readable WAV.
    static std::shared_ptr<AudioClip> fromWavBytes(std::string name,
                                                   std::span<const std::uint8_t> bytes);
    static std::shared_ptr<AudioClip> loadWavFile(const std::filesystem::path& path);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] int channels() const noexcept { return channels_; }
    [[nodiscard]] int frequency() const noexcept { return sampleRate_; }
    /// Sample frames (one sample per channel).
    [[nodiscard]] std::size_t frames() const noexcept {
        return samples_.size() / static_cast<std::size_t>(channels_);
    }
    /// Seconds.
    [[nodiscard]] float length() const noexcept {
        return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
    }
    [[nodiscard]] const std::vector<float>& samples() const noexcept { return samples_; }
    /// Largest absolute sample value.
    [[nodiscard]] float peak() const noexcept;

private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::vector<float> samples_;
};

}  // namespace dw
