/*
 * Turns the bytes of a WAV file into float samples in one or two channels. `decodeWav` walks the
 * chunks up to the first data chunk, `readFormat` checks the format found on the way, and
 * `sampleAt` then converts each sample by that format. The format must come before the data, and
 * its checks are what the later divisions and casts rely on. On failure the result is empty and
 * `error` holds a phrase beginning with "it" or "its", for the caller to complete.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dw {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Far more than any sound needs; it keeps a hostile header from asking for absurd frames.
constexpr std::uint16_t kMaxChannels = 64;

// Put together byte by byte, low byte first, so neither the host's byte order nor the alignment of
// `p` matters.
std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t read32(const std::uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more would run
    // into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
};

// A float sample as it will be mixed: what is not a number is silence.
float finite(double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
}

// One sample of the given encoding as float in [-1, 1].
float sampleAt(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            std::uint32_t u = read32(p);
            // Copies the bit pattern as it is; a cast would convert the integer's value instead.
            std::memcpy(&v, &u, sizeof v);
            return finite(v);
        }
        double v;
        std::uint64_t u = read32(p) | (static_cast<std::uint64_t>(read32(p + 4)) << 32);
        std::memcpy(&v, &u, sizeof v);
        return finite(v);
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            // The signed cast brings back the sign: 0x8000 becomes -32768 and so -1.
            return static_cast<float>(static_cast<std::int16_t>(read16(p))) / 32768.0f;
        case 24: {
            // Placed in the top three bytes, it reads as a 32-bit sample.
            std::uint32_t u = static_cast<std::uint32_t>(p[0]) << 8 |
                              static_cast<std::uint32_t>(p[1]) << 16 |
                              static_cast<std::uint32_t>(p[2]) << 24;
            // The sign bit now sits at the top, so bytes 00 00 80 give -1.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) /
                                      2147483648.0);
        }
        // Only 32-bit PCM is left here, as `readFormat` turns other sizes away.
        default:
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(read32(p))) /
                                      2147483648.0);
    }
}

// Reads `size` bytes at most; the caller has checked that they lie within the file.
bool readFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "its format chunk is too short";
        return false;
    }
    f.tag = read16(p);
    f.channels = read16(p + 2);
    f.sampleRate = read32(p + 4);
    f.bits = read16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The real format sits in the first two bytes of the sub-format GUID.
        if (size < 40) {
            error = "its extensible format chunk is too short";
            return false;
        }
        // Only the tag is replaced; the bit count read above still stands and is checked with it
        // below.
        f.tag = read16(p + 24);
    }
    bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt) {
        error = "its encoding (format " + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
                " bits) is not PCM or float";
        return false;
    }
    // At least one channel keeps the frame size above zero for the division in `decodeWav`, and
    // the rate's upper limit lets it fit an int.
    if (f.channels < 1 || f.channels > kMaxChannels || f.sampleRate < 1 ||
        f.sampleRate > 1'000'000) {
        error = std::to_string(f.channels) + " channels at " + std::to_string(f.sampleRate) +
                " Hz is not a sound";
        return false;
    }
    return true;
}

}  // namespace

std::optional<WavSamples> decodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::uint8_t* b = bytes.data();
    // The length is tested first so that the comparisons stay within the span. The size field at
    // bytes 4 to 7 is not used: the span's own length bounds the walk.
    if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "it is not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Needs a whole 8-byte chunk header to go on, and ends at the first data chunk, so a format
    // chunk after it is not seen.
    for (std::size_t at = 12; at + 8 <= bytes.size() && !data;) {
        std::size_t size = read32(b + at + 4);
        std::size_t body = at + 8;
        std::size_t available = bytes.size() - body;
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (size > available) {
                error = "its format chunk runs past the end";
                return std::nullopt;
            }
            Format f;
            if (!readFormat(b + body, static_cast<std::uint32_t>(size), f, error))
                return std::nullopt;
            format = f;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            data = b + body;
            // Unlike a format chunk, a data chunk that claims more than is there is cut to what is
            // there, so a truncated file still gives its sound.
            dataSize = std::min(size, available);
        }
        if (size > available) break;
        // A chunk of 5 bytes with its body at 20 puts the next header at 26, not 25.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format || !data) {
        error = format ? "it has no data chunk" : "it has no format chunk before its data";
        return std::nullopt;
    }
    const Format& f = *format;
    const std::size_t sampleBytes = f.bits / 8;
    const std::size_t frameBytes = sampleBytes * f.channels;
    // Rounds down, dropping an incomplete last frame: 10 bytes of 4-byte frames give 2. Empty data
    // gives no samples, but is not an error.
    const std::size_t frames = dataSize / frameBytes;
    WavSamples out;
    out.channels = f.channels >= 2 ? 2 : 1;
    out.sampleRate = static_cast<int>(f.sampleRate);
    out.samples.resize(frames * static_cast<std::size_t>(out.channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* frame = data + i * frameBytes;
        if (f.channels <= 2) {
            for (std::size_t c = 0; c < f.channels; ++c)
                out.samples[i * f.channels + c] = sampleAt(frame + c * sampleBytes, f);
            continue;
        }
        // More than two channels are folded into two, even indexes to the left and odd ones to the
        // right. Each side is divided by its own count, which keeps it in [-1, 1]: with 5
        // channels, left averages 3 and right 2.
        float sum[2] = {0.0f, 0.0f};
        for (std::size_t c = 0; c < f.channels; ++c)
            sum[c % 2] += sampleAt(frame + c * sampleBytes, f);
        const float left = static_cast<float>((f.channels + 1) / 2);
        const float right = static_cast<float>(f.channels / 2);
        out.samples[i * 2] = sum[0] / left;
        out.samples[i * 2 + 1] = sum[1] / right;
    }
    return out;
}

}  // namespace dw
