// WavDecoder: the encodings it reads, the mixing of many channels to stereo, and the files it
// refuses.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/WavDecoder.h"

namespace dw {
namespace {

// A WAV file made chunk by chunk, so each case shows what it changes.
struct WavWriter {
    // Bytes are only ever appended, so the order of the calls is the order in the file, and a size
    // has to be known when it is written.
    std::vector<std::uint8_t> b;
    void put16(std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void put32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The text must have at least four characters; exactly four are copied, without a terminating
    // zero.
    void tag(const char* t) { b.insert(b.end(), t, t + 4); }
    void bytes(const std::vector<std::uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
    void header() {
        tag("RIFF");
        put32(0);  // readers do not rely on the RIFF size
        tag("WAVE");
    }
    void format(std::uint16_t tagValue, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits, bool extensible = false) {
        tag("fmt ");
        // The long form adds 24 bytes to the plain 16: a 2-byte extension size and the 22 bytes it
        // announces.
        put32(extensible ? 40 : 16);
        // 0xFFFE marks the extensible form; the real format then stands in the sub-format below.
        put16(extensible ? 0xFFFE : tagValue);
        put16(channels);
        put32(rate);
        // Multiplied before dividing, so that sample sizes below a byte count too: 8000 mono
        // samples of 4 bits are 4000 bytes per second.
        put32(rate * channels * bits / 8);
        put16(static_cast<std::uint16_t>(channels * bits / 8));
        put16(bits);
        if (!extensible) return;
        // The 22 bytes are the valid bits (2), the channel mask (4) and the sub-format GUID (16).
        put16(22);
        put16(bits);
        put32(0);
        put16(tagValue);  // the sub-format GUID starts with the real format
        // The rest of the GUID is left at zero, so a reader that compared all 16 bytes with the
        // standard value would refuse this file.
        bytes(std::vector<std::uint8_t>(14, 0));
    }
    // A declared size other than 0 replaces the true one, which lets a test make a truncated file.
    // No pad byte follows an odd number of bytes, so such a chunk has to come last.
    void data(const std::vector<std::uint8_t>& samples, std::uint32_t declared = 0) {
        tag("data");
        put32(declared ? declared : static_cast<std::uint32_t>(samples.size()));
        bytes(samples);
    }
};

// Low byte first, as the file stores it: -32768 becomes 00 80.
std::vector<std::uint8_t> le16(std::initializer_list<std::int16_t> v) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : v) {
        out.push_back(static_cast<std::uint8_t>(s));
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
    }
    return out;
}

// The floats are copied as they lie in memory, which matches the file's byte order only on a
// little-endian machine.
std::vector<std::uint8_t> f32(std::initializer_list<float> v) {
    std::vector<std::uint8_t> out(v.size() * 4);
    std::memcpy(out.data(), std::data(v), out.size());
    return out;
}

TEST(WavDecoder, ReadsEachEncodingAsFloat) {
    struct Case {
        const char* what;
        std::uint16_t format, bits;
        bool extensible;
        std::vector<std::uint8_t> samples;
        std::vector<float> expected;
    };
    // Each encoding is divided by its own full scale. In 8 bits silence is 128, so 192 gives (192
    // - 128) / 128 = 0.5. In 24 bits the bytes 00 00 C0 are 0xC00000, which must be sign-extended
    // to give -0.5.
    const Case cases[] = {
        {"8-bit is unsigned", 1, 8, false, {128, 192, 0}, {0.0f, 0.5f, -1.0f}},
        {"16-bit", 1, 16, false, le16({16384, -32768}), {0.5f, -1.0f}},
        {"24-bit", 1, 24, false, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"32-bit", 1, 32, false, {0, 0, 0, 0x40, 0, 0, 0, 0x80}, {0.5f, -1.0f}},
        {"float", 3, 32, false, f32({0.25f, -0.75f}), {0.25f, -0.75f}},
        {"float beyond full scale is clipped", 3, 32, false, f32({3.0f, -2.0f}), {1.0f, -1.0f}},
        {"extensible PCM", 1, 16, true, le16({-16384}), {-0.5f}},
    };
    for (const Case& c : cases) {
        WavWriter w;
        w.header();
        w.format(c.format, 1, 22050, c.bits, c.extensible);
        w.data(c.samples);
        std::string error;
        auto wav = decodeWav(w.b, error);
        // The checks that follow read through the result, so the case must stop here if there is
        // none.
        ASSERT_TRUE(wav) << c.what << ": " << error;
        EXPECT_EQ(wav->channels, 1) << c.what;
        EXPECT_EQ(wav->sampleRate, 22050) << c.what;
        ASSERT_EQ(wav->samples.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(wav->samples[i], c.expected[i], 1e-4f) << c.what << " sample " << i;
    }
}

TEST(WavDecoder, MixesMoreThanTwoChannelsToStereo) {
    WavWriter w;
    w.header();
    w.format(1, 4, 8000, 16);
    w.data(le16({16384, 0, 0, -16384}));  // front left, front right, back left, back right
    std::string error;
    auto wav = decodeWav(w.b, error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, 2);
    // One frame of four channels becomes one stereo frame, hence two samples.
    ASSERT_EQ(wav->samples.size(), 2u);
    // Each side is the mean of its front and back channel: (0.5 + 0) / 2 on the left and (0 - 0.5)
    // / 2 on the right. Averaging all four would give 0 on both.
    EXPECT_NEAR(wav->samples[0], 0.25f, 1e-4f);
    EXPECT_NEAR(wav->samples[1], -0.25f, 1e-4f);
}

TEST(WavDecoder, SkipsOtherChunksWithTheirPaddingAndReadsATruncatedDataChunkAsFarAsItGoes) {
    WavWriter w;
    w.header();
    w.tag("LIST");
    // The size leaves out the pad byte. A reader that moved on by 3 instead of 4 would be one byte
    // off and miss the format tag.
    w.put32(3);
    w.bytes({'a', 'b', 'c', 0});  // an odd chunk with its pad byte
    w.format(1, 2, 8000, 16);
    w.data(le16({16384, -16384, 8192}), 1000);  // says 1000 bytes, has 6: one whole frame
    std::string error;
    auto wav = decodeWav(w.b, error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, 2);
    // Exact comparison works here because 0.5 has no rounding in a float. The third sample is half
    // a frame and is dropped.
    EXPECT_EQ(wav->samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST(WavDecoder, RefusesWhatItCannotRead) {
    // The data chunk is sound in each of these files, so the refusal has to come from the format
    // fields.
    auto withFormat = [](std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                         std::uint16_t bits) {
        WavWriter w;
        w.header();
        w.format(format, channels, rate, bits);
        w.data(le16({1, 2}));
        return w.b;
    };
    // Both chunks are present, but the samples come before the format that says how to read them.
    WavWriter dataFirst;
    dataFirst.header();
    dataFirst.data(le16({1}));
    dataFirst.format(1, 1, 8000, 16);
    WavWriter noData;
    noData.header();
    noData.format(1, 1, 8000, 16);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"nothing", {}, "not a RIFF WAVE"},
        {"junk", {'R', 'I', 'F', 'F', 1, 2, 3}, "not a RIFF WAVE"},
        {"ADPCM", withFormat(2, 1, 8000, 4), "not PCM or float"},
        {"12-bit PCM", withFormat(1, 1, 8000, 12), "not PCM or float"},
        {"no channels", withFormat(1, 0, 8000, 16), "not a sound"},
        {"a rate of 0", withFormat(1, 1, 0, 16), "not a sound"},
        {"data before the format", dataFirst.b, "no format chunk"},
        {"no data", noData.b, "no data chunk"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that the message of an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(decodeWav(c.bytes, error)) << c.what;
        // Only part of the message is compared, which leaves its remaining wording free.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace dw
