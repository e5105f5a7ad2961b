/*
 * Paints textures from formulas, without image files. A lattice hash feeds noise that tiles,
 * octaves of that noise are summed, and the patterns use the result to blend fixed colours. The
 * shared generate loop calls a pattern once per pixel with coordinates between 0 and 1, then hands
 * the finished array to a new Texture2D. Seeds are constants, so changing one changes the picture.
 */
#include "engine/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace dw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Integer hash of a lattice point and a seed, in [0, 1).
float hash2(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on; signed overflow would be
    // undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

// Value noise that tiles with the given period (so textures repeat without seams).
float tiledNoise(float x, float y, int period, std::uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The second modulo brings negative points into range: with period 4, -1 becomes 3, and 4
        // becomes 0, so opposite edges share their values.
        return hash2(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // This curve is flat at 0 and 1, which hides creases along the lattice lines.
    float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Sums octaves of noise, each with half the weight and twice the frequency of the one before. The
// period doubles together with the coordinate scale, so every octave still tiles over 0..1. Needs
// at least one octave, or the final division is 0 / 0.
float fractal(float u, float v, int basePeriod, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tiledNoise(u * static_cast<float>(period), v * static_cast<float>(period),
                                period, seed + static_cast<std::uint32_t>(o));
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the sum back to the
    // 0..1 range.
    return sum / norm;
}

Rgba8 mix(Rgba8 a, Rgba8 b, float t) {
    // Callers may pass weights above 1; the clamp keeps each channel within 0..255 before the
    // narrowing cast.
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(
            static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

template <class Fn>
std::shared_ptr<Texture2D> generate(std::string name, int w, int h, Fn&& pixel) {
    std::vector<Rgba8> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres: a width of 4 gives 0.125, 0.375, 0.625 and 0.875, so
            // neither 0 nor 1 is reached.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x)] = pixel(u, v);
        }
    }
    return std::make_shared<Texture2D>(std::move(name), w, h, std::move(px));
}

}  // namespace

std::shared_ptr<Texture2D> TextureGenerator::solid(std::string name, Rgba8 colour, int size) {
    auto t = std::make_shared<Texture2D>(std::move(name), size, size, colour);
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture2D> TextureGenerator::checker(int size, int cells, Rgba8 a, Rgba8 b) {
    cells = std::max(cells, 1);
    auto t = generate("checker", size, size, [&](float u, float v) {
        int cx = static_cast<int>(u * static_cast<float>(cells)),
            cy = static_cast<int>(v * static_cast<float>(cells));
        // With 64 pixels and 8 cells, x = 7 falls in cell 0 and x = 8 in cell 1. An even cell
        // count keeps the pattern alternating across the repeat; an odd one puts equal colours
        // side by side there.
        return ((cx + cy) % 2 == 0) ? a : b;
    });
    t->filter = TextureFilter::Nearest;
    return t;
}

std::shared_ptr<Texture2D> TextureGenerator::sand(int size) {
    return generate("sand", size, size, [](float u, float v) {
        // At 128 pixels, neighbours land 32 lattice points apart, so each pixel gets its own
        // speckle value.
        float grain = hash2(static_cast<int>(u * 4096.0f), static_cast<int>(v * 4096.0f), 11u);
        // Six whole waves fit the height and the noise that bends them tiles, so the ripples meet
        // at the edges.
        float ripples =
            0.5f + 0.5f * std::sin((v * 6.0f + fractal(u, v, 4, 3, 3u) * 1.5f) * 2.0f * kPi);
        float patches = fractal(u, v, 4, 4, 7u);
        Rgba8 c = mix(Rgba8{196, 172, 124, 255}, Rgba8{232, 212, 160, 255},
                      patches * 0.8f + ripples * 0.3f);
        return mix(c, Rgba8{150, 130, 95, 255}, grain * 0.18f);
    });
}

std::shared_ptr<Texture2D> TextureGenerator::water(int size) {
    return generate("water", size, size, [](float u, float v) {
        float n = fractal(u, v, 4, 4, 21u);
        float bands = std::abs(std::sin((n * 3.0f + u) * 2.0f * kPi));
        // Bright lines appear where the sine crosses zero. The sixth power keeps them thin: bands
        // of 0.1 gives about 0.53, but 0.5 only about 0.016.
        float caustic = std::pow(1.0f - bands, 6.0f);
        Rgba8 c = mix(Rgba8{24, 96, 140, 255}, Rgba8{40, 140, 165, 255}, n);
        return mix(c, Rgba8{180, 230, 235, 255}, caustic * 0.5f);
    });
}

std::shared_ptr<Texture2D> TextureGenerator::rock(int size) {
    return generate("rock", size, size, [](float u, float v) {
        float n = fractal(u, v, 4, 5, 31u);
        // Distance of a second noise from its middle value; the narrow band around 0.5 traces thin
        // winding lines, drawn as cracks.
        float crack = std::abs(fractal(u, v, 3, 3, 41u) - 0.5f);
        Rgba8 c = mix(Rgba8{88, 86, 82, 255}, Rgba8{150, 146, 138, 255}, n);
        return crack < 0.02f ? mix(c, Rgba8{40, 38, 36, 255}, 0.7f) : c;
    });
}

std::shared_ptr<Texture2D> TextureGenerator::skyGradient(int height, Rgba8 horizon, Rgba8 zenith) {
    // The colour depends on v alone, so four columns are enough.
    auto t = generate("sky", 4, std::max(height, 2), [&](float, float v) {
        // Row 0 is the top of the image: the zenith. On a dome the middle row is the horizon,
        // and everything below it stays horizon-coloured.
        return mix(zenith, horizon, std::pow(std::min(v * 2.0f, 1.0f), 2.2f));
    });
    // Repeating would let linear filtering blend the zenith row with the horizon row at the edge.
    t->wrap = TextureWrap::Clamp;
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture2D> TextureGenerator::speakerIcon(bool on, int size) {
    // Clear is white with zero alpha, so filtering between it and the ink fades the alpha without
    // darkening the edges.
    const Rgba8 ink{255, 255, 255, 255}, clear{255, 255, 255, 0}, cross{230, 70, 60, 255};
    auto t = generate(on ? "on" : "off", size, size, [&](float u, float v) {
        float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;  // -1..1, y down
        bool body = x > -0.75f && x < -0.35f && std::abs(y) < 0.25f;
        // The half-height grows from 0.25 at the body to 0.73 at the mouth.
        bool horn = x >= -0.35f && x < 0.05f && std::abs(y) < 0.25f + (x + 0.35f) * 1.2f;
        if (body || horn) return ink;
        if (on) {
            // Waves are two rings around a point just inside the horn, cut to a wedge on its right
            // by the x and y limits.
            float r = std::hypot(x + 0.05f, y);
            bool wave = x > 0.1f && std::abs(y) < r * 0.75f &&
                        ((r > 0.35f && r < 0.47f) || (r > 0.6f && r < 0.72f));
            return wave ? ink : clear;
        }
        float dx = x - 0.5f;
        // Two diagonal bars centred on x = 0.5; their left end, 0.12, stays clear of the horn's
        // edge at 0.05.
        bool stroke = std::abs(dx) < 0.38f && std::abs(y) < 0.38f &&
                      (std::abs(dx - y) < 0.11f || std::abs(dx + y) < 0.11f);
        return stroke ? cross : clear;
    });
    t->wrap = TextureWrap::Clamp;
    t->mipmaps = false;
    return t;
}

// Matching is exact and case-sensitive. A known name builds a new texture with a new id on each
// call, so keep the pointer to share one.
std::shared_ptr<Texture2D> TextureGenerator::byName(std::string_view name) {
    if (name == "white") return solid("white", {255, 255, 255, 255});
    if (name == "black") return solid("black", {0, 0, 0, 255});
    if (name == "grey") return solid("grey", {128, 128, 128, 255});
    if (name == "red") return solid("red", {220, 50, 40, 255});
    if (name == "green") return solid("green", {60, 180, 75, 255});
    if (name == "blue") return solid("blue", {40, 90, 220, 255});
    if (name == "yellow") return solid("yellow", {245, 210, 60, 255});
    // A dark, see-through ground for panels over the game.
    if (name == "shade") return solid("shade", {5, 16, 26, 170});
    if (name == "checker") return checker();
    if (name == "sand") return sand();
    if (name == "water") return water();
    if (name == "rock") return rock();
    if (name == "sky") return skyGradient();
    if (name == "on") return speakerIcon(true);
    if (name == "off") return speakerIcon(false);
    return nullptr;
}

}  // namespace dw
