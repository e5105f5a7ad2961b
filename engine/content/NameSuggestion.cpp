/*
 * Scores each candidate by the fewest single-character insertions, removals and replacements that
 * turn the wrong name into it, then offers the lowest score within a limit that grows with the
 * name's length.
 */
#include "engine/content/NameSuggestion.h"

#include <algorithm>
#include <cctype>

namespace dw {
namespace {

// Edit distance, case-insensitive: "Health" for "health" is a near miss, not a new word.
std::size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: row[j] is the distance from the part of a read so far
    // to the first j characters of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& candidates) {
    if (wrong.size() > 64) return {};
    std::string_view best;
    // One above the largest distance accepted, because the test below is strict: 5 letters allow 2
    // edits, 12 allow 4. "helth" is 1 from "health", so it is offered; on a tie the earlier
    // candidate stays.
    std::size_t bestDistance = std::max<std::size_t>(2, wrong.size() / 3) + 1;
    for (std::string_view c : candidates) {
        if (c.size() > 64) continue;
        std::size_t d = distance(wrong, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + std::string(best) + "\"?)";
}

}  // namespace dw
