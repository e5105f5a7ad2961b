/*
 * Checks PNG encoding and decoding in memory and through files. Images from gradient() go through
 * the encoder and back, while the byte builders put together PNGs the encoder would not supply:
 * other colour types, a broken checksum, and headers that claim a huge size without any pixels.
 * Failures are read from the result's error text, and a failed decode must leave the image empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "engine/platform/ImageCodec.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Pixels go row by row, four bytes each, and differ enough that swapped channels, rows or columns
// show up. In the 5 x 3 image the last pixel, x = 4 and y = 2, is 160, 120, 14, 135. Larger values
// wrap at 256, as x * 40 does from x = 7 on.
dw::RgbaImage gradient(std::uint32_t width, std::uint32_t height) {
    dw::RgbaImage image{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>(x * 40));
            image.pixels.push_back(static_cast<std::uint8_t>(y * 60));
            image.pixels.push_back(static_cast<std::uint8_t>(x + y * width));
            image.pixels.push_back(
                static_cast<std::uint8_t>(255 - x * 30));  // a distinct alpha per column
        }
    }
    return image;
}

// The CRC-32 that PNG chunks carry, worked out here so the test files don't depend on the codec
// under test.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the constant is
        // applied for a set bit without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0d.
void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG signature and a well-formed IHDR (valid CRC) for an RGBA image of the given size, and
// nothing else: enough for a decoder to learn the size, which is all a size check may look at.
Bytes headerOnlyPng(std::uint32_t width, std::uint32_t height, bool breakCrc) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes chunk = {'I', 'H', 'D', 'R'};
    putBigEndian(chunk, width);
    putBigEndian(chunk, height);
    for (std::uint8_t b : {8, 6, 0, 0, 0}) chunk.push_back(b);  // depth 8, RGBA, no interlace
    // The length counts the data alone, 4 + 4 + 5 = 13 bytes, and not the four letters of the
    // type.
    putBigEndian(png, 13);
    png.insert(png.end(), chunk.begin(), chunk.end());
    // The CRC covers type and data but not the length. Flipping its lowest bit makes it certain to
    // be wrong while the rest of the header stays valid.
    putBigEndian(png, crc32(chunk.data(), chunk.size()) ^ (breakCrc ? 1u : 0u));
    return png;
}

// Writes length, type, data and CRC in the order PNG requires. The type must have at least four
// characters, as four are read from it.
void putChunk(Bytes& png, const char* type, const Bytes& data) {
    Bytes chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    png.insert(png.end(), chunk.begin(), chunk.end());
    putBigEndian(png, crc32(chunk.data(), chunk.size()));
}

// A complete 8-bit PNG of another colour type, its pixel data in one stored (uncompressed)
// deflate block, as other tools write them.
Bytes plainPng(std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
               const Bytes& samples) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    for (std::uint8_t b :
         {std::uint8_t{8}, colourType, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) {
        header.push_back(b);
    }
    putChunk(png, "IHDR", header);

    // Needs a height above 0 and samples in whole rows. The 1 x 2 RGB image has 6 samples, so 3
    // bytes a row.
    const std::size_t rowBytes = samples.size() / height;
    Bytes raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), samples.begin() + static_cast<long>(y * rowBytes),
                   samples.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    Bytes zlib = {0x78, 0x01, 0x01};
    // A stored block has a 16-bit length, so the samples plus one filter byte per row must not
    // exceed 65535 bytes.
    const auto length = static_cast<std::uint16_t>(raw.size());
    // The length is followed by its complement, both with the low byte first, unlike PNG's own
    // numbers. For 3 raw bytes that is 03 00 fc ff.
    for (std::uint16_t v : {length, static_cast<std::uint16_t>(~length)}) {
        zlib.push_back(static_cast<std::uint8_t>(v & 0xff));
        zlib.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    // The Adler-32 checksum that ends a zlib stream, taken over the raw bytes. For 0, 10, 200 a
    // ends at 211 and b at 223, stored as 00 df 00 d3.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    putBigEndian(zlib, (b << 16) | a);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

TEST(ImageCodec, OtherColourTypesDecodeToOpaqueRgba) {
    // A grey sample is copied to red, green and blue, and alpha is filled in as 255 because the
    // file has none.
    dw::ImageDecodeResult grey = dw::ImageCodec::decodePng(plainPng(2, 1, 0, {10, 200}));
    ASSERT_TRUE(grey.ok()) << grey.error;
    EXPECT_EQ(grey.image.pixels, (Bytes{10, 10, 10, 255, 200, 200, 200, 255}));

    dw::ImageDecodeResult rgb = dw::ImageCodec::decodePng(plainPng(1, 2, 2, {1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(rgb.ok()) << rgb.error;
    EXPECT_EQ(rgb.image.width, 1u);
    EXPECT_EQ(rgb.image.height, 2u);
    EXPECT_EQ(rgb.image.pixels, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(ImageCodec, RoundTripKeepsEveryPixel) {
    const dw::RgbaImage image = gradient(5, 3);
    dw::ImageEncodeResult encoded = dw::ImageCodec::encodePng(image);
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    dw::ImageDecodeResult decoded = dw::ImageCodec::decodePng(encoded.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.width, 5u);
    EXPECT_EQ(decoded.image.height, 3u);
    EXPECT_EQ(decoded.image.pixels, image.pixels);
}

TEST(ImageCodec, FilesRoundTripAndReplace) {
    const fs::path path =
        fs::temp_directory_path() / ("dw-image-codec-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(dw::ImageCodec::savePngFile(path, gradient(2, 2)), "");
    // The second image has another shape, so the size check after loading tells whether the first
    // file was really replaced.
    ASSERT_EQ(dw::ImageCodec::savePngFile(path, gradient(4, 1)), "");
    dw::ImageDecodeResult loaded = dw::ImageCodec::loadPngFile(path);
    // Removed before the assertion can return; the same path then serves as the missing file
    // below.
    fs::remove(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.image.width, 4u);
    EXPECT_EQ(loaded.image.pixels, gradient(4, 1).pixels);

    dw::ImageDecodeResult missing = dw::ImageCodec::loadPngFile(path);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find(path.string()), std::string::npos);
}

TEST(ImageCodec, BadInputFailsCleanlyWithAReason) {
    const Bytes valid = dw::ImageCodec::encodePng(gradient(16, 16)).bytes;
    const std::string page =
        "<html><body>Sorry, this promotion has ended. Try again later.</body></html>";
    const Bytes notPng(page.begin(), page.end());
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;  // a part of the error text
    };
    // The header-only cases show that size is judged before pixel data is needed. 8000 x 8000
    // passes the limit on each side, but at 4 bytes a pixel it comes to 256,000,000 bytes.
    const Case cases[] = {
        {"empty", {}, "invalid PNG"},
        {"not a PNG", notPng, "signature"},
        {"signature only", Bytes(valid.begin(), valid.begin() + 8), "truncated"},
        {"truncated", Bytes(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2)),
         "truncated"},
        {"header with a bad CRC", headerOnlyPng(4, 4, true), "invalid PNG"},
        {"huge width and height", headerOnlyPng(100000, 100000, false), "width"},
        {"within the sides, over the byte limit", headerOnlyPng(8000, 8000, false), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dw::ImageDecodeResult decoded = dw::ImageCodec::decodePng(c.bytes);
        EXPECT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
        // No partly decoded image may come out, even when the input breaks off halfway through the
        // data.
        EXPECT_TRUE(decoded.image.pixels.empty());
        EXPECT_EQ(decoded.image.width, 0u);
    }
}

TEST(ImageCodec, LimitsAreTheCallersToSet) {
    // The image takes 8 x 2 x 4 = 64 bytes. Each refusal below breaks one limit and keeps the
    // other two; the last call sets all three to the exact size, which is still allowed.
    const Bytes png = dw::ImageCodec::encodePng(gradient(8, 2)).bytes;
    EXPECT_FALSE(
        dw::ImageCodec::decodePng(png, {.maxWidth = 4, .maxHeight = 8192, .maxBytes = 1024}).ok());
    EXPECT_FALSE(
        dw::ImageCodec::decodePng(png, {.maxWidth = 8192, .maxHeight = 1, .maxBytes = 1024}).ok());
    EXPECT_FALSE(
        dw::ImageCodec::decodePng(png, {.maxWidth = 8192, .maxHeight = 8192, .maxBytes = 63}).ok());
    EXPECT_TRUE(
        dw::ImageCodec::decodePng(png, {.maxWidth = 8, .maxHeight = 2, .maxBytes = 64}).ok());
}

TEST(ImageCodec, EncodeRefusesImagesThatDoNotAddUp) {
    // 3 x 3 pixels need 36 bytes; one less leaves the last pixel incomplete.
    dw::RgbaImage shortPixels = gradient(3, 3);
    shortPixels.pixels.pop_back();
    EXPECT_FALSE(dw::ImageCodec::encodePng(shortPixels).ok());
    // An image of no size is refused too, although its empty pixel list matches 0 x 0.
    EXPECT_FALSE(dw::ImageCodec::encodePng(dw::RgbaImage{}).ok());
}

}  // namespace
