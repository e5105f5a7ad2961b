#pragma once
// Numbers given on the command line. Each is read whole and checked against its range; text that
// is not such a number gives a message naming the flag, the range and what was given, so the
// game can stop with it (exit 2) instead of guessing or aborting.

#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

/// A whole number from `min` to `max` ("--frames: expected a whole number from 0 to ...").
bool readWholeNumber(std::string_view flag, std::string_view text, std::uint64_t min,
                     std::uint64_t max, std::uint64_t& out, std::string& error);

/// A finite number of seconds above `above` and at most `atMost`.
bool readSeconds(std::string_view flag, std::string_view text, double above, double atMost,
                 double& out, std::string& error);

/// A position in a list of `count` entries; false (with `error`) past its end or for anything but
/// digits.
bool readPosition(std::string_view what, std::string_view text, int count, int& out,
                  std::string& error);

}  // namespace dw
