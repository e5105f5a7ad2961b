/*
 * Turns command-line text into numbers with std::from_chars, which does not throw and ignores the
 * locale. A number counts only when the whole text was consumed and the value lies in range. On
 * failure a reader fills `error` and leaves `out` untouched; on success it sets `out` and leaves
 * `error` alone.
 */
#include "app/automation/CommandLineNumbers.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace dw {
namespace {

// Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict on "\"" + string.
std::string given(std::string_view text) {
    std::string quoted(1, '"');
    quoted += printable(text);
    quoted += '"';
    return quoted;
}

// Refuses "", "-1", "+5" and " 7" before any conversion is tried.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool readWholeNumber(std::string_view flag, std::string_view text, std::uint64_t min,
                     std::uint64_t max, std::uint64_t& out, std::string& error) {
    std::uint64_t value = 0;
    bool ok = allDigits(text);
    if (ok) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Digits alone can still overflow: 18446744073709551616 is one past the 64-bit maximum,
        // and `ec` reports it.
        ok = ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
    }
    if (!ok) {
        error = fmt::format("{}: expected a whole number from {} to {}, got {}", flag, min, max,
                            given(text));
        return false;
    }
    out = value;
    return true;
}

bool readSeconds(std::string_view flag, std::string_view text, double above, double atMost,
                 double& out, std::string& error) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence isfinite. "1.5s" stops at the "s", so `end`
    // refuses it. With `above` 0, "0" fails, while `atMost` itself passes.
    bool ok = !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
              std::isfinite(value) && value > above && value <= atMost;
    if (!ok) {
        error = fmt::format("{}: expected seconds above {} and at most {}, got {}", flag, above,
                            atMost, given(text));
        return false;
    }
    out = value;
    return true;
}

bool readPosition(std::string_view what, std::string_view text, int count, int& out,
                  std::string& error) {
    std::uint64_t value = 0;
    bool ok = allDigits(text);
    if (ok) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A negative count becomes 0 before the cast, since -1 would turn into a huge unsigned
        // limit. A count of 3 admits 0 to 2; a count of 0 admits nothing.
        ok = ec == std::errc() && end == text.data() + text.size() &&
             value < static_cast<std::uint64_t>(count > 0 ? count : 0);
    }
    if (!ok) {
        error = count > 0
                    ? fmt::format("no {} at position {} (positions 0 to {})", what, given(text),
                                  count - 1)
                    : fmt::format("no {} at position {} (the list is empty)", what, given(text));
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace dw
