// Texture2D and the generated textures.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/render/TextureGenerator.h"

namespace dw {
namespace {

// Pins how Texture2D answers bad input: coordinates outside the image, a pixel count that does not
// match the size, and too few bytes. It then checks that each generated texture is the same on
// every call and has more than one colour.
TEST(Texture2D, PixelsAndRefusals) {
    Texture2D t("t", 2, 2, Rgba8{1, 2, 3, 4});
    EXPECT_EQ(t.getPixel(1, 1), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(t.getPixel(5, 0), (Rgba8{0, 0, 0, 0}));
    auto v = t.version();
    t.setPixel(0, 0, {9, 9, 9, 9});
    EXPECT_GT(t.version(), v);
    EXPECT_FALSE(t.setPixels(3, 3, std::vector<Rgba8>(4)));  // 4 pixels are not 3x3
    EXPECT_EQ(t.width(), 2);

    std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 0, 255, 0, 255};
    auto fromBytes = Texture2D::fromRgbaBytes("b", 2, 1, bytes.data(), bytes.size());
    EXPECT_EQ(fromBytes->getPixel(1, 0), (Rgba8{0, 255, 0, 255}));
    // The 8 bytes hold 2 pixels while 2x2 needs 16 bytes, so the caller gets a texture of width 1
    // and not a null pointer.
    auto bad = Texture2D::fromRgbaBytes("bad", 2, 2, bytes.data(), bytes.size());
    EXPECT_EQ(bad->width(), 1);  // a visible placeholder, not a crash
}

TEST(TextureGenerator, GeneratedTexturesHaveDetailAndRepeat) {
    for (const char* name : {"sand", "water", "rock", "checker", "sky", "on", "off"}) {
        auto a = TextureGenerator::byName(name);
        auto b = TextureGenerator::byName(name);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->pixels(), b->pixels()) << name << " differs between runs";
        std::set<std::uint32_t> colours;
        // Packs each pixel into one number the set can order. Alpha is widened first, since 255
        // shifted by 24 does not fit an int.
        for (Rgba8 p : a->pixels())
            colours.insert(p.r | (p.g << 8) | (p.b << 16) |
                           (static_cast<std::uint32_t>(p.a) << 24));
        EXPECT_GT(colours.size(), 1u) << name << " is a single colour";
    }
    auto on = TextureGenerator::byName("on");
    auto off = TextureGenerator::byName("off");
    EXPECT_NE(on->pixels(), off->pixels());
}

}  // namespace
}  // namespace dw
