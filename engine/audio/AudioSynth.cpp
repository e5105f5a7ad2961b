#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "engine/audio/MusicSynth.h"

namespace dw {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A small fixed-seed generator: the same noise in every run.
struct Noise {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;  // [-1, 1)
    }
};

// Renders `seconds` of mono sound; `sample(t, i)` gives the value at time t.
std::shared_ptr<AudioClip> render(std::string_view name, float seconds,
                                  const std::function<float(float)>& sample) {
    const std::size_t n =
        static_cast<std::size_t>(seconds * static_cast<float>(AudioSynth::kSampleRate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(AudioSynth::kSampleRate);
        out[i] = std::clamp(sample(t), -1.0f, 1.0f);
    }
    // A few milliseconds of fade at both ends: no clicks where the sound starts and stops.
    const std::size_t fade = std::min<std::size_t>(n / 4, AudioSynth::kSampleRate / 500);
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= g;
        out[n - 1 - i] *= g;
    }
    return std::make_shared<AudioClip>(std::string(name), 1, AudioSynth::kSampleRate,
                                       std::move(out));
}

float decay(float t, float rate) {
    return std::exp(-t * rate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioSynth::make(std::string_view name) {
    if (name == "bite") {
        // Two quick crunches: filtered noise bursts over a low thump.
        Noise noise{7};
        float low = 0.0f;
        return render(name, 0.22f, [noise, low](float t) mutable {
            float burst =
                (t < 0.08f ? decay(t, 40.0f) : decay(t - 0.1f, 45.0f) * (t > 0.1f ? 1.0f : 0.0f));
            low += (noise.next() - low) * 0.25f;
            float thump = std::sin(kTwoPi * 90.0f * t) * decay(t, 25.0f);
            return 0.8f * low * burst * 2.0f + 0.5f * thump;
        });
    }
    if (name == "splash") {
        // A wash of noise that swells and fades, brightening then dulling.
        Noise noise{11};
        float smooth = 0.0f;
        return render(name, 0.7f, [noise, smooth](float t) mutable {
            float env = std::min(t / 0.03f, 1.0f) * decay(t, 5.0f);
            float cutoff = 0.6f * decay(t, 3.0f) + 0.05f;
            smooth += (noise.next() - smooth) * cutoff;
            float bubble = std::sin(kTwoPi * (400.0f + 300.0f * std::sin(kTwoPi * 9.0f * t)) * t) *
                           0.15f * decay(t, 6.0f);
            return 0.9f * env * smooth * 1.6f + bubble;
        });
    }
    if (name == "hit") {
        // A punchy falling tone with a noisy edge.
        Noise noise{13};
        return render(name, 0.18f, [noise](float t) mutable {
            float freq = 180.0f * decay(t, 8.0f) + 60.0f;
            return 0.8f * std::sin(kTwoPi * freq * t) * decay(t, 18.0f) +
                   0.35f * noise.next() * decay(t, 60.0f);
        });
    }
    if (name == "cannon") {
        // A boom: low sine sweep under rumbling noise, with a long tail.
        Noise noise{17};
        float rumble = 0.0f;
        return render(name, 1.2f, [noise, rumble](float t) mutable {
            rumble += (noise.next() - rumble) * 0.05f;
            float boom = std::sin(kTwoPi * (55.0f + 80.0f * decay(t, 12.0f)) * t) * decay(t, 4.0f);
            float crack = noise.next() * decay(t, 70.0f);
            return 0.7f * boom + 2.5f * rumble * decay(t, 2.5f) + 0.4f * crack;
        });
    }
    if (name == "coin") {
        // Two bright notes, the second higher.
        return render(name, 0.35f, [](float t) {
            float freq = t < 0.08f ? 987.8f : 1318.5f;
            float local = t < 0.08f ? t : t - 0.08f;
            float tone = std::sin(kTwoPi * freq * t) + 0.3f * std::sin(kTwoPi * freq * 2.0f * t);
            return 0.45f * tone * decay(local, t < 0.08f ? 10.0f : 7.0f);
        });
    }
    if (name == "swallow") {
        // A gulp: a low tone that falls as the throat closes, over a short wet slurp.
        Noise noise{31};
        float wet = 0.0f;
        return render(name, 0.4f, [noise, wet](float t) mutable {
            wet += (noise.next() - wet) * 0.12f;
            float freq = 260.0f * decay(t, 5.0f) + 90.0f;
            float gulp = std::sin(kTwoPi * freq * t) * std::min(t / 0.03f, 1.0f) * decay(t, 7.0f);
            float slurp = wet * decay(t, 14.0f) * (1.0f + std::sin(kTwoPi * 23.0f * t));
            return 0.6f * gulp + 1.2f * slurp;
        });
    }
    if (name == "kill") {
        // A foe going down: a heavy thud and a crunch, then a tone that sinks away.
        Noise noise{37};
        float grit = 0.0f;
        return render(name, 0.7f, [noise, grit](float t) mutable {
            grit += (noise.next() - grit) * 0.3f;
            float thud = std::sin(kTwoPi * (48.0f + 70.0f * decay(t, 20.0f)) * t) * decay(t, 6.0f);
            float crunch = grit * decay(t, 25.0f);
            float sink = std::sin(kTwoPi * (330.0f - 200.0f * t) * t) * 0.25f *
                         std::min(t / 0.08f, 1.0f) * decay(t, 4.0f);
            return 0.55f * thud + 0.5f * crunch + 0.8f * sink;
        });
    }
    if (name == "success") {
        // A bright rising arpeggio that rings out: C, E, G, then the high C held.
        return render(name, 1.4f, [](float t) {
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
            float out = 0.0f;
            for (int i = 0; i < 4; ++i) {
                float start = 0.11f * static_cast<float>(i);
                if (t < start) break;
                float local = t - start;
                float f = notes[i];
                float bell = std::sin(kTwoPi * f * local) +
                             0.35f * std::sin(kTwoPi * f * 2.0f * local) +
                             0.12f * std::sin(kTwoPi * f * 3.01f * local);
                out += bell * decay(local, i == 3 ? 2.6f : 6.0f);
            }
            return 0.22f * out;
        });
    }
    if (name == "fail") {
        // Two falling notes of a minor fall over a low, dull buzz.
        return render(name, 1.3f, [](float t) {
            float second = t < 0.35f ? 0.0f : 1.0f;
            float f = second > 0.0f ? 233.08f : 277.18f;
            float local = second > 0.0f ? t - 0.35f : t;
            float bend = second > 0.0f ? 1.0f - 0.06f * std::min(local, 1.0f) : 1.0f;
            float tone = std::sin(kTwoPi * f * bend * local) +
                         0.4f * std::sin(kTwoPi * f * 0.5f * bend * local + 0.7f);
            float buzz = std::sin(kTwoPi * 58.0f * t) * 0.3f * decay(t, 2.5f);
            return 0.4f * tone * decay(local, second > 0.0f ? 2.2f : 5.0f) + buzz;
        });
    }
    if (name == "click") {
        // A short tick for buttons.
        return render(name, 0.04f, [](float t) {
            return 0.6f * std::sin(kTwoPi * 1800.0f * t) * decay(t, 150.0f);
        });
    }
    if (name == "growl") {
        // A shark's lunge: a low, rough rumble that swells and breaks off.
        Noise noise{19};
        float rough = 0.0f;
        return render(name, 0.45f, [noise, rough](float t) mutable {
            rough += (noise.next() - rough) * 0.08f;
            float env = std::min(t / 0.06f, 1.0f) * decay(t, 6.0f);
            float tone = std::sin(kTwoPi * (70.0f + 25.0f * std::sin(kTwoPi * 11.0f * t)) * t);
            return env * (0.6f * tone + 2.2f * rough);
        });
    }
    if (name == "yelp") {
        // A hurt cry: a short tone that jumps up and falls.
        return render(name, 0.25f, [](float t) {
            float freq = 320.0f + 500.0f * decay(t, 14.0f) - 120.0f * t;
            return 0.6f * std::sin(kTwoPi * freq * t) * decay(t, 9.0f);
        });
    }
    if (name == "chirp") {
        // A dolphin's clicks and rising whistle.
        return render(name, 0.35f, [](float t) {
            float clicks = std::fmod(t, 0.045f) < 0.004f ? 0.5f : 0.0f;
            float whistle = std::sin(kTwoPi * (1400.0f + 2600.0f * t) * t) * 0.35f;
            return (clicks + whistle) * decay(t, 5.0f);
        });
    }
    if (name == "squeal") {
        // A dolphin hurt: a high whistle bent down.
        return render(name, 0.3f, [](float t) {
            float freq = 2600.0f - 1800.0f * t;
            return 0.4f * std::sin(kTwoPi * freq * t) * decay(t, 7.0f);
        });
    }
    if (name == "hiss") {
        // A mermaid's spit: a bright breath of noise.
        Noise noise{23};
        float last = 0.0f;
        return render(name, 0.4f, [noise, last](float t) mutable {
            float n = noise.next();
            float bright = n - last;  // a first difference leaves the high part of the noise
            last = n;
            return 0.5f * bright * std::min(t / 0.05f, 1.0f) * decay(t, 7.0f);
        });
    }
    if (name == "snap") {
        // A crocodile's jaws shutting: a hard knock over a low thud.
        Noise noise{29};
        return render(name, 0.2f, [noise](float t) mutable {
            float knock = noise.next() * decay(t, 90.0f);
            float thud = std::sin(kTwoPi * 110.0f * t) * decay(t, 22.0f);
            return 0.7f * knock + 0.6f * thud;
        });
    }
    if (name == "grunt") {
        // A crocodile hurt: a short throaty buzz.
        return render(name, 0.22f, [](float t) {
            float buzz = std::sin(kTwoPi * 95.0f * t) + 0.5f * std::sin(kTwoPi * 190.0f * t + 1.0f);
            return 0.45f * buzz * std::min(t / 0.02f, 1.0f) * decay(t, 12.0f);
        });
    }
    return MusicSynth::make(name);
}

}  // namespace dw
