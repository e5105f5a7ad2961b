#include "engine/gui/GuiFonts.h"

#include <imgui.h>

#include <cfloat>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace dw {
namespace {

// Latin-1 and the punctuation a game text uses (dashes, quotes, ellipsis, bullet).
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};

}  // namespace

GuiFonts& GuiFonts::shared() {
    static GuiFonts fonts;
    return fonts;
}

GuiFonts::GuiFonts() : atlas_(std::make_unique<ImFontAtlas>()) {
    std::error_code ec;
    dejaVu_ = std::filesystem::is_regular_file(kFontFile, ec);
    for (std::size_t i = 0; i < std::size(kRasterSizes); ++i) {
        ImFontConfig config;
        config.SizePixels = kRasterSizes[i];
        if (dejaVu_) {
            fonts_[i] =
                atlas_->AddFontFromFileTTF(kFontFile, kRasterSizes[i], &config, kGlyphRanges);
        }
        if (!fonts_[i]) {
            dejaVu_ = false;
            fonts_[i] = atlas_->AddFontDefault(&config);
        }
    }
    if (!dejaVu_) Log::warning("GUI: {} not found; texts use the built-in font", kFontFile);

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
    texture_ = Texture2D::fromRgbaBytes(
        "gui-font-atlas", width, height, pixels,
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    texture_->filter = TextureFilter::Linear;
    texture_->wrap = TextureWrap::Clamp;
    texture_->mipmaps = false;
    texture_->alphaOnly = true;  // the atlas is white glyphs in its alpha
    atlas_->SetTexID(static_cast<ImTextureID>(texture_.get()));
    // The texture holds the pixels now, and the glyphs are measured: the atlas' own copies of the
    // pixels and of the font file (megabytes) are not read again.
    atlas_->ClearTexData();
    atlas_->ClearInputData();
}

GuiFonts::~GuiFonts() = default;

ImFont* GuiFonts::fontFor(float pixelSize) const noexcept {
    for (std::size_t i = 0; i < std::size(kRasterSizes); ++i) {
        if (kRasterSizes[i] >= pixelSize) return fonts_[i];
    }
    return fonts_[std::size(kRasterSizes) - 1];
}

Vec2 GuiFonts::measure(std::string_view text, float pixelSize, float wrapWidth) const {
    ImFont* font = fontFor(pixelSize);
    ImVec2 size = font->CalcTextSizeA(pixelSize, FLT_MAX, wrapWidth > 0.0f ? wrapWidth : 0.0f,
                                      text.data(), text.data() + text.size());
    return {size.x, size.y};
}

}  // namespace dw
