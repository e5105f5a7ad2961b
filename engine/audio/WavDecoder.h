#pragma once
// WavDecoder: the samples of a RIFF WAVE file, as interleaved float in [-1, 1] at the file's own
// rate. Reads PCM of 8 (unsigned), 16, 24 and 32 bits and IEEE float of 32 and 64 bits, plain
// or in the extensible format. More than two channels are mixed to stereo: even channels to
// the left, odd ones to the right, averaged. Compressed formats (ADPCM and the like) are
// refused, as is anything malformed; a data chunk longer than the file is read as far as the
// file goes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dw {

struct WavSamples {
    int channels = 1;  // 1 or 2
    int sampleRate = 0;
    std::vector<float> samples;  // interleaved
};

/// The decoded samples, or nothing with `error` saying what is wrong.
std::optional<WavSamples> decodeWav(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace dw
