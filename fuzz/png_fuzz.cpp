// Feeds the PNG decoder arbitrary bytes, as a downloaded promotion picture could be, within the
// default limits and within tight ones. A decode either fails with a message or gives an image
// whose pixels match its size and limits, and which encodes and decodes to the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/platform/ImageCodec.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void decodeWithin(std::span<const std::uint8_t> bytes, const dw::ImageLimits& limits) {
    dw::ImageDecodeResult decoded = dw::ImageCodec::decodePng(bytes, limits);
    if (!decoded.ok()) {
        check(decoded.image.pixels.empty());
        return;
    }
    const dw::RgbaImage& image = decoded.image;
    check(image.width >= 1 && image.width <= limits.maxWidth);
    check(image.height >= 1 && image.height <= limits.maxHeight);
    check(image.pixels.size() == std::size_t{image.width} * image.height * 4u);
    check(image.pixels.size() <= limits.maxBytes);

    dw::ImageEncodeResult encoded = dw::ImageCodec::encodePng(image);
    check(encoded.ok());
    dw::ImageDecodeResult again = dw::ImageCodec::decodePng(encoded.bytes, limits);
    check(again.ok() && again.image.width == image.width && again.image.height == image.height &&
          again.image.pixels == image.pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    decodeWithin(bytes, dw::ImageLimits{});
    decodeWithin(bytes, dw::ImageLimits{.maxWidth = 16, .maxHeight = 16, .maxBytes = 512});
    return 0;
}
