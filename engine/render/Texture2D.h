#pragma once
// Texture2D: an RGBA8 image in memory, made from decoded image pixels or generated. It holds no
// GPU state: a back end uploads it on first use and again whenever `version()` changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

/// One RGBA8 pixel.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

class Texture2D {
public:
    /// A width x height texture, every pixel `fill`. Sizes below 1 become 1.
    Texture2D(std::string name, int width, int height, Rgba8 fill = {255, 255, 255, 255});
    /// Takes rows of RGBA8 pixels, top row first; a pixel array of the wrong size is refused
    /// with a log line and leaves a 1x1 magenta texture, so a bad image is visible, not fatal.
    Texture2D(std::string name, int width, int height, std::vector<Rgba8> pixels);
    /// From packed RGBA8 bytes (4 per pixel, top row first), as image decoders give them.
    static std::shared_ptr<Texture2D> fromRgbaBytes(std::string name, int width, int height,
                                                    const std::uint8_t* bytes, std::size_t size);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The text form of the texture: its name followed by the type label, "shark (Texture2D)".
    [[nodiscard]] std::string toString() const { return name_ + " (Texture2D)"; }

    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] const std::vector<Rgba8>& pixels() const noexcept { return pixels_; }
    /// Pixel at (x, y) from the top-left; out of range reads transparent black.
    [[nodiscard]] Rgba8 getPixel(int x, int y) const noexcept;
    void setPixel(int x, int y, Rgba8 p) noexcept;
    /// Replaces the image; refused (false, log line) when the pixel count is not width*height.
    bool setPixels(int width, int height, std::vector<Rgba8> pixels);

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    /// Mipmaps for textures seen at a distance (ground, water); UI images leave them off.
    bool mipmaps = true;
    /// Only the alpha channel carries anything and the colour is white (a font atlas): a back
    /// end may keep the alpha alone, in a quarter of the memory.
    bool alphaOnly = false;

    /// Process-unique id: back ends key their caches on it.
    [[nodiscard]] std::uint64_t id() const noexcept { return id_; }
    /// Bumped on every change of the pixels or the sampling settings a back end must see.
    [[nodiscard]] std::uint32_t version() const noexcept { return version_; }
    void markChanged() noexcept { ++version_; }

private:
    std::string name_;
    int width_ = 1;
    int height_ = 1;
    std::vector<Rgba8> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

}  // namespace dw
