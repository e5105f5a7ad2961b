#pragma once
// AudioClip: a sound in memory as interleaved float samples (mono or stereo), loaded from a WAV
// file or bytes, made from 16-bit PCM, or synthesised (see AudioSynth).
//
// A clip can also be made on a thread of its own (`makeAsync`, the long music loops), so a scene
// that names it loads without waiting: its channels and rate are known at once, every read of its
// samples waits until they are made, and `ready()` asks without waiting (AudioSystem starts such a
// voice once its clip is ready). The clip's destruction waits for its thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace dw {

class AudioClip {
public:
    /// `samples` interleaved; channels 1 or 2 (others are refused: an empty clip is made).
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A clip whose samples `make` returns, run on a thread of its own that starts now.
    static std::shared_ptr<AudioClip> makeAsync(std::string name, int channels, int sampleRate,
                                                std::function<std::vector<float>()> make);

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
        return samples().size() / static_cast<std::size_t>(channels_);
    }
    /// Seconds.
    [[nodiscard]] float length() const noexcept {
        return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
    }
    /// Waits for a clip made on another thread.
    [[nodiscard]] const std::vector<float>& samples() const noexcept {
        wait();
        return samples_;
    }
    /// Whether the samples are made (always, but for a clip of `makeAsync` still being made).
    [[nodiscard]] bool ready() const noexcept { return ready_.load(std::memory_order_acquire); }
    /// Until the samples are made.
    void wait() const noexcept;
    /// Largest absolute sample value.
    [[nodiscard]] float peak() const noexcept;

private:
    struct Pending {};
    AudioClip(Pending, std::string name, int channels, int sampleRate);
    void setSamples(std::vector<float> samples);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    bool refused_ = false;
    std::vector<float> samples_;  // written once, before ready_ is set
    std::atomic<bool> ready_{true};
    std::thread maker_;
};

}  // namespace dw
