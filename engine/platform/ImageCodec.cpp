/*
 * Turns PNG bytes into RGBA8 images and back through libspng, reporting failures as text in the
 * result rather than by throwing. Decoding runs as a gate sequence: limits go into the context,
 * then the header is read, then the decoded size is checked, and only after that are pixels
 * allocated and filled. Encoding checks that the sides and the pixel count agree, builds the PNG
 * in memory and copies it out. The file functions wrap these two, so disk input passes the same
 * checks as memory input.
 */
#include "engine/platform/ImageCodec.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/FileRead.h"
#include "engine/platform/DataFolder.h"

namespace dw {
namespace {

// libspng refuses limits above 2^31 - 1.
constexpr std::uint32_t kSpngMaxLimit = 0x7fffffffu;
// Floor of the chunk limits below, for tiny inputs.
constexpr std::size_t kMinChunkLimit = 64u * 1024u;

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// The fuzzer's build only (fuzz/CMakeLists.txt): wrong checksums are read past, so mutated files
// reach the decoder proper.
constexpr bool kReadPastChecksums = true;
#else
constexpr bool kReadPastChecksums = false;
#endif

// Lets every early return below free the context; unique_ptr skips the call when creation gave
// null.
struct ContextDeleter {
    void operator()(spng_ctx* ctx) const noexcept { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Both end-of-data codes get the word "truncated", so a cut-off file reads as "invalid PNG:
// truncated (...)" and stands apart from a malformed one.
std::string spngError(const char* what, int code) {
    if (code == SPNG_IO_EOF || code == SPNG_EOF)
        return std::string(what) + ": truncated (" + spng_strerror(code) + ")";
    return std::string(what) + ": " + spng_strerror(code);
}

}  // namespace

ImageDecodeResult ImageCodec::decodePng(std::span<const std::uint8_t> bytes,
                                        const ImageLimits& limits) {
    ImageDecodeResult result;
    if (bytes.empty()) {
        result.error = "invalid PNG: no data";
        return result;
    }
    // The zlib checksum choice is a flag given at creation; the chunk CRC choice is a separate
    // call further down.
    Context ctx(spng_ctx_new(kReadPastChecksums ? SPNG_CTX_IGNORE_ADLER32 : 0));
    if (!ctx) {
        result.error = "PNG decoder unavailable";
        return result;
    }
    // A limit of 0 is raised to 1, so it still admits a one-pixel side rather than making the
    // set-up fail.
    const std::uint32_t maxWidth = std::clamp<std::uint32_t>(limits.maxWidth, 1, kSpngMaxLimit);
    const std::uint32_t maxHeight = std::clamp<std::uint32_t>(limits.maxHeight, 1, kSpngMaxLimit);
    // No chunk can be longer than the input, and the chunks kept while decoding (text, colour
    // profiles, also once inflated) may not take more memory than the input itself.
    const std::size_t chunkLimit =
        std::min<std::size_t>(std::max(bytes.size(), kMinChunkLimit), kSpngMaxLimit);
    // Each set-up step runs only while rc is 0, so the first failure is the one reported. The
    // limits go in before the header is read, because libspng compares the header's sides with
    // them at that point.
    int rc = spng_set_image_limits(ctx.get(), maxWidth, maxHeight);
    // The same figure caps a single chunk and the total kept: a 10,000-byte input gets 65,536 for
    // both, a 5,000,000-byte one gets 5,000,000.
    if (rc == 0) rc = spng_set_chunk_limits(ctx.get(), chunkLimit, chunkLimit);
    if (rc == 0 && kReadPastChecksums)
        rc = spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    if (rc == 0) rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    if (rc != 0) {
        result.error = spngError("PNG decoder set-up failed", rc);
        return result;
    }

    spng_ihdr header{};
    rc = spng_get_ihdr(ctx.get(), &header);
    if (rc != 0) {
        result.error = spngError("invalid PNG", rc);
        return result;
    }
    // The header is all that has been read so far: check the size before allocating anything.
    const std::uint64_t decodedBytes = std::uint64_t{header.width} * header.height * 4u;
    // The product is taken in 64 bits and cannot wrap, as both sides stay below 2^31. With the
    // default limits 4096x4096 needs exactly 67,108,864 bytes and passes, while 8192x8192 fits the
    // side limits but needs 268,435,456 and is refused.
    if (decodedBytes > limits.maxBytes) {
        result.error = "PNG too large: " + std::to_string(header.width) + "x" +
                       std::to_string(header.height) + " needs " + std::to_string(decodedBytes) +
                       " bytes, the limit is " + std::to_string(limits.maxBytes);
        return result;
    }
    std::size_t size = 0;
    rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    // The library's own figure must equal the one just checked, since the buffer is sized from it
    // and RgbaImage promises width * height * 4 bytes.
    if (rc != 0 || size != decodedBytes) {
        result.error = rc != 0 ? spngError("invalid PNG", rc)
                               : std::string("invalid PNG: unexpected image size");
        return result;
    }

    // libspng writes into the caller's buffer, so it needs its full size before the call.
    result.image.pixels.resize(size);
    // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel; without it, images that keep
    // their transparency there would come out opaque.
    rc = spng_decode_image(ctx.get(), result.image.pixels.data(), size, SPNG_FMT_RGBA8,
                           SPNG_DECODE_TRNS);
    if (rc != 0) {
        // Drops rows decoded before the failure, so a failed result carries no partial picture.
        result.image = {};
        result.error = spngError("invalid PNG", rc);
        return result;
    }
    result.image.width = header.width;
    result.image.height = header.height;
    return result;
}

ImageEncodeResult ImageCodec::encodePng(const RgbaImage& image) {
    ImageEncodeResult result;
    // Bounding the sides here also keeps the 64-bit product in the next check from wrapping.
    if (image.width == 0 || image.height == 0 || image.width > kSpngMaxLimit ||
        image.height > kSpngMaxLimit) {
        result.error = "cannot encode a PNG of " + std::to_string(image.width) + "x" +
                       std::to_string(image.height);
        return result;
    }
    // A 2x2 image must bring exactly 16 bytes; both shorter and longer buffers are refused.
    if (std::uint64_t{image.width} * image.height * 4u != image.pixels.size()) {
        result.error = "cannot encode a PNG: the pixels do not match " +
                       std::to_string(image.width) + "x" + std::to_string(image.height) + " RGBA";
        return result;
    }
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        result.error = "PNG encoder unavailable";
        return result;
    }
    // Zeroed fields select the standard compression and filter methods and no interlacing.
    spng_ihdr header{};
    header.width = image.width;
    header.height = image.height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // Must be set before encoding starts, or there would be no internal buffer to fetch
    // afterwards.
    int rc = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (rc == 0) rc = spng_set_ihdr(ctx.get(), &header);
    if (rc == 0) {
        // SPNG_FMT_PNG says the pixels already have the layout the header describes; FINALIZE
        // writes the end marker that completes the file.
        rc = spng_encode_image(ctx.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
    }
    if (rc != 0) {
        result.error = spngError("PNG encoding failed", rc);
        return result;
    }
    std::size_t length = 0;
    int bufferError = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &bufferError);
    // A null buffer leaves the reason in bufferError, not in rc.
    if (!buffer) {
        result.error = spngError("PNG encoding failed", bufferError);
        return result;
    }
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    result.bytes.assign(begin, begin + length);
    std::free(buffer);  // the buffer is ours once taken from the context
    return result;
}

ImageDecodeResult ImageCodec::loadPngFile(const std::filesystem::path& path,
                                          const ImageLimits& limits) {
    // The file size limit is handed to the read itself, ahead of any decoding.
    FileReadResult file = readFileBytes(path, limits.maxFileBytes);
    if (!file.ok()) return {{}, path.string() + " " + file.error};
    ImageDecodeResult result = decodePng(file.bytes, limits);
    if (!result.ok()) result.error = path.string() + ": " + result.error;
    return result;
}

std::string ImageCodec::savePngFile(const std::filesystem::path& path, const RgbaImage& image) {
    ImageEncodeResult encoded = encodePng(image);
    // Encoding finishes in memory before the path is touched, so an image that cannot be encoded
    // leaves an existing file as it was.
    if (!encoded.ok()) return encoded.error;
    return writeWholeFile(path, encoded.bytes);
}

}  // namespace dw
