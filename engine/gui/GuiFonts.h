#pragma once
// GuiFonts: the one font atlas of the process (DejaVu Sans rasterised at a few sizes through
// Dear ImGui), shared by every runtime's ImGui context. It needs no GPU: the atlas pixels go
// into a Texture2D that the GL back end uploads like any other texture.

#include <memory>
#include <string_view>

#include "engine/core/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace dw {

class Texture2D;

class GuiFonts {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Pixel sizes rasterised; a text draws from the smallest one at least its size, so glyphs
    /// are scaled down (sharp) rather than up (blurred).
    static constexpr float kRasterSizes[] = {16.0f, 32.0f, 64.0f};

    /// Built on first use: by whichever thread asks first (the game starts building it on a
    /// thread of its own while the window opens); every other caller waits until it is built.
    static GuiFonts& shared();

    GuiFonts(const GuiFonts&) = delete;
    GuiFonts& operator=(const GuiFonts&) = delete;
    ~GuiFonts();

    [[nodiscard]] ImFontAtlas& atlas() const noexcept { return *atlas_; }
    /// The best raster for text of `pixelSize` pixels.
    [[nodiscard]] ImFont* fontFor(float pixelSize) const noexcept;
    /// The atlas as a texture; also the atlas's ImGui texture id.
    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }
    /// False when DejaVu Sans was missing and ImGui's built-in font stands in.
    [[nodiscard]] bool hasDejaVu() const noexcept { return dejaVu_; }

    /// Width and height of a text in pixels; with a wrap width above 0, lines break there.
    [[nodiscard]] Vec2 measure(std::string_view text, float pixelSize,
                               float wrapWidth = 0.0f) const;

private:
    GuiFonts();

    std::unique_ptr<ImFontAtlas> atlas_;
    std::shared_ptr<Texture2D> texture_;
    ImFont* fonts_[std::size(kRasterSizes)] = {};
    bool dejaVu_ = false;
};

}  // namespace dw
