#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace dw {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A sine from a table: the loops sum millions of samples, and a lookup costs a fraction of
// std::sin. `cycles` is the phase in turns.
class SineTable {
public:
    SineTable() {
        for (std::size_t i = 0; i <= kSize; ++i)
            table_[i] = std::sin(kTwoPi * static_cast<float>(i) / static_cast<float>(kSize));
    }
    [[nodiscard]] float operator()(float cycles) const noexcept {
        const float x = (cycles - std::floor(cycles)) * static_cast<float>(kSize);
        const auto i = static_cast<std::size_t>(x);
        const float f = x - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr std::size_t kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
    static const SineTable table;
    return table;
}

float noteFrequency(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

struct Tune {
    float bpm;
    int beatsPerChord;
    /// Each chord's notes as MIDI numbers, lowest first; the first is its root.
    std::vector<std::array<int, 4>> chords;
    /// Arpeggio steps per beat (2: eighths, 3: triplets) and their order of the chord's notes.
    int arpPerBeat;
    std::array<int, 6> arpOrder;
    float pad, bass, arp;
};

// Samples of one loop, written round the ring: a note that rings past the end goes on at the
// start.
class Ring {
public:
    explicit Ring(std::size_t length) : samples_(length, 0.0f) {}

    /// A note from `start` for `hold` seconds (then its release), its level shaped by an attack
    /// and an exponential fall per second; `voice(t)` is its wave at t seconds into it.
    template <class Voice>
    void note(float start, float hold, float attack, float release, float fall, float level,
              Voice voice) {
        const float length = hold + release;
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        const float fallPerSample = std::exp(-fall / kRate);
        float falling = 1.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            float env = std::min(t / attack, 1.0f) * falling;
            if (t > hold) env *= std::max(0.0f, 1.0f - (t - hold) / release);
            samples_[(first + i) % samples_.size()] += level * env * voice(t);
            falling *= fallPerSample;
        }
    }

    /// A gentle low-pass, run round twice so its state at the seam is the loop's own.
    void soften(float amount) {
        float state = 0.0f;
        for (int pass = 0; pass < 2; ++pass) {
            for (float& s : samples_) {
                state += (s - state) * amount;
                if (pass == 1) s = state;
            }
        }
    }

    std::vector<float> takeAt(float peak) {
        float loudest = 0.0f;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        if (loudest > 0.0f) {
            for (float& s : samples_) s *= peak / loudest;
        }
        return std::move(samples_);
    }

private:
    std::vector<float> samples_;
};

std::vector<float> play(const Tune& tune) {
    const float beat = 60.0f / tune.bpm;
    const float chordSeconds = beat * static_cast<float>(tune.beatsPerChord);
    const float loop = chordSeconds * static_cast<float>(tune.chords.size());
    Ring ring(static_cast<std::size_t>(loop * kRate));

    for (std::size_t c = 0; c < tune.chords.size(); ++c) {
        const auto& chord = tune.chords[c];
        const float at = chordSeconds * static_cast<float>(c);
        // Pads: two slightly detuned sines per note, swelling in and fading into the next chord.
        for (int n : chord) {
            const float f = noteFrequency(n);
            ring.note(at, chordSeconds, 0.6f, 0.9f, 0.0f, tune.pad, [f](float t) {
                return sine()(f * t) + 0.6f * sine()(f * 1.004f * t + 0.2f);
            });
        }
        // Bass: the root an octave down on the chord's first beat and half-way through.
        const float root = noteFrequency(chord[0] - 12);
        for (int half = 0; half < 2; ++half) {
            ring.note(at + chordSeconds * 0.5f * static_cast<float>(half), chordSeconds * 0.45f,
                      0.01f, 0.2f, 2.5f, tune.bass, [root](float t) {
                          return sine()(root * t) + 0.25f * sine()(root * 2.0f * t);
                      });
        }
        // Arpeggio: the chord's notes an octave up, plucked.
        const int steps = tune.beatsPerChord * tune.arpPerBeat;
        const float step = beat / static_cast<float>(tune.arpPerBeat);
        for (int i = 0; i < steps; ++i) {
            const int which = tune.arpOrder[static_cast<std::size_t>(i) % tune.arpOrder.size()];
            const float f = noteFrequency(chord[static_cast<std::size_t>(which)] + 12);
            ring.note(at + step * static_cast<float>(i), step * 0.9f, 0.005f, 0.15f, 7.0f, tune.arp,
                      [f](float t) { return sine()(f * t) + 0.3f * sine()(f * 2.0f * t); });
        }
    }
    ring.soften(0.35f);
    return ring.takeAt(0.5f);
}

/// The tune of a music loop's name.
std::optional<Tune> tuneOf(std::string_view name) {
    if (name == "music_menu") {
        // Calm and open: C major seventh, A minor, F major seventh, G.
        return Tune{76.0f,
                    4,
                    {{48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 55, 59}},
                    2,
                    {0, 1, 2, 3, 2, 1},
                    0.05f,
                    0.10f,
                    0.06f};
    }
    if (name == "music_mission") {
        // The open sea, a little uneasy: D minor, B flat, F, C, moving along.
        return Tune{92.0f,
                    4,
                    {{50, 57, 62, 65}, {46, 53, 58, 62}, {41, 48, 57, 60}, {48, 55, 60, 64}},
                    2,
                    {0, 2, 1, 3, 2, 1},
                    0.045f,
                    0.12f,
                    0.05f};
    }
    if (name == "music_sandbox") {
        // Light practice music: F, D minor, B flat, C in triplets.
        return Tune{84.0f,
                    4,
                    {{41, 53, 57, 60}, {38, 50, 53, 57}, {46, 53, 58, 62}, {48, 55, 60, 64}},
                    3,
                    {0, 1, 2, 3, 2, 1},
                    0.04f,
                    0.10f,
                    0.05f};
    }
    if (name == "music_harbour") {
        // A sailor's lilt in threes: A minor, G, F, E.
        return Tune{100.0f,
                    3,
                    {{45, 52, 57, 60}, {43, 50, 55, 59}, {41, 48, 53, 57}, {40, 47, 52, 56}},
                    2,
                    {0, 2, 3, 1, 2, 3},
                    0.045f,
                    0.12f,
                    0.06f};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<float>> MusicSynth::render(std::string_view name) {
    std::optional<Tune> tune = tuneOf(name);
    if (!tune) return std::nullopt;
    return play(*tune);
}

std::shared_ptr<AudioClip> MusicSynth::make(std::string_view name) {
    std::optional<Tune> tune = tuneOf(name);
    if (!tune) return nullptr;
    return AudioClip::makeAsync(std::string(name), 1, kRate,
                                [tune = std::move(*tune)] { return play(tune); });
}

}  // namespace dw
