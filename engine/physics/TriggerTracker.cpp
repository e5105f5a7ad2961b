/*
 * Compares two sorted pair lists, this step's and the last one's, to find the overlaps that began
 * or ended.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

namespace dw {

void TriggerTracker::update(std::vector<ColliderPair>& current, std::vector<ColliderPair>& entered,
                            std::vector<ColliderPair>& exited) {
    // unique only drops equal neighbours and set_difference needs sorted ranges, so the sort comes
    // first.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    entered.clear();
    exited.clear();
    std::set_difference(current.begin(), current.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(entered));
    std::set_difference(previous_.begin(), previous_.end(), current.begin(), current.end(),
                        std::back_inserter(exited));
    // Comes last because both differences read the old list: with P, Q before and Q, R now, R
    // enters and P exits.
    previous_.assign(current.begin(), current.end());
}

void TriggerTracker::forget(std::uint64_t colliderId) {
    // Erasing keeps the order of the remaining pairs, so previous_ stays sorted for the next
    // update.
    std::erase_if(previous_,
                  [&](const ColliderPair& p) { return p.a == colliderId || p.b == colliderId; });
}

}  // namespace dw
