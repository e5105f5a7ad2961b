/*
 * Paints the playable characters' skins in code from a small table of colours. A provider
 * registered at start-up passes a requested name to byName, which finds the table row and has
 * paint build a new texture from it. An unknown name yields null.
 */
#include "game/menu/CharacterSkins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/content/Resources.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kSize = 64;

struct SkinLook {
    std::string_view name;
    dw::Rgba8 back;   // the upper body
    dw::Rgba8 belly;  // the lower body
    dw::Rgba8 mark;   // stripes or spots
    bool stripes;     // stripes across the body, else spots
};

const SkinLook kLooks[] = {
    {"skin_tide", {70, 110, 140, 255}, {205, 220, 225, 255}, {50, 85, 110, 255}, false},
    {"skin_coral", {220, 110, 70, 255}, {250, 215, 180, 255}, {150, 50, 40, 255}, true},
    {"skin_abyss", {25, 30, 60, 255}, {70, 80, 120, 255}, {80, 230, 220, 255}, false},
    {"skin_gold", {205, 160, 50, 255}, {250, 235, 170, 255}, {150, 100, 20, 255}, true},
};

// Blends each channel and rounds to nearest: 70 and 205 at t 0.5 give 138. t must stay within 0 to
// 1 for the result to fit a byte; the alpha is forced to 255.
dw::Rgba8 mix(dw::Rgba8 a, dw::Rgba8 b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), 255};
}

std::shared_ptr<dw::Texture2D> paint(const SkinLook& look) {
    std::vector<dw::Rgba8> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        // Back at the top rows, belly at the bottom, a soft edge between them.
        float v = static_cast<float>(y) / (kSize - 1);
        // Rows 0 to 34 are pure back, rows 45 to 63 pure belly, and the ten between them blend.
        float belly = std::clamp((v - 0.55f) / 0.15f, 0.0f, 1.0f);
        for (int x = 0; x < kSize; ++x) {
            dw::Rgba8 p = mix(look.back, look.belly, belly);
            bool marked = false;
            if (look.stripes) {
                // Stripes are 4 pixels wide and repeat every 12: columns 0 to 3, 12 to 15 and so
                // on, down to row 37.
                marked = v < 0.6f && (x / 4) % 3 == 0;
            } else {
                // One spot of radius 2 per 8 by 8 cell; odd cell rows shift by 2, so row 0 centres
                // on x 4, 12 and row 1 on x 6, 14.
                int cx = (x / 8) * 8 + 4 + ((y / 8) % 2) * 2;
                int cy = (y / 8) * 8 + 4;
                int dx = x - cx, dy = y - cy;
                marked = v < 0.6f && dx * dx + dy * dy <= 4;
            }
            pixels[static_cast<std::size_t>(y * kSize + x)] = marked ? look.mark : p;
        }
    }
    return std::make_shared<dw::Texture2D>(std::string(look.name), kSize, kSize, std::move(pixels));
}

const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Texture2D>(
        [](std::string_view name) { return CharacterSkins::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::Texture2D> CharacterSkins::byName(std::string_view name) {
    for (const SkinLook& look : kLooks) {
        if (look.name == name) return paint(look);
    }
    return nullptr;
}

const std::vector<std::string_view>& CharacterSkins::names() {
    // Indexes the table by hand, so a look added to kLooks must be added here too.
    static const std::vector<std::string_view> n = {kLooks[0].name, kLooks[1].name, kLooks[2].name,
                                                    kLooks[3].name};
    return n;
}
