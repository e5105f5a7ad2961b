#pragma once
// ImageCodec: PNG decoding and encoding (libspng) for images that come from outside the game,
// such as downloaded promotion pictures. Decoding checks the size limits against the header
// before anything is allocated, so a small hostile file cannot ask for gigabytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace dw {

/// An 8-bit RGBA image, rows from the top, 4 bytes per pixel.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

/// What a decode may accept.
struct ImageLimits {
    std::uint32_t maxWidth = 8192;
    std::uint32_t maxHeight = 8192;
    std::size_t maxBytes = 64u * 1024u * 1024u;      // decoded RGBA bytes
    std::size_t maxFileBytes = 64u * 1024u * 1024u;  // the PNG file itself
};

struct ImageDecodeResult {
    RgbaImage image;
    std::string error;  // empty on success
    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

struct ImageEncodeResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

class ImageCodec {
public:
    /// Decodes a PNG of any colour type and depth into RGBA8, within the limits.
    [[nodiscard]] static ImageDecodeResult decodePng(std::span<const std::uint8_t> bytes,
                                                     const ImageLimits& limits = {});
    /// Encodes an RGBA8 image as a PNG.
    [[nodiscard]] static ImageEncodeResult encodePng(const RgbaImage& image);

    /// Reads and decodes a PNG file.
    [[nodiscard]] static ImageDecodeResult loadPngFile(const std::filesystem::path& path,
                                                       const ImageLimits& limits = {});
    /// Encodes and writes a PNG file, replacing any file of that name. Returns the error, empty on
    /// success.
    static std::string savePngFile(const std::filesystem::path& path, const RgbaImage& image);
};

}  // namespace dw
