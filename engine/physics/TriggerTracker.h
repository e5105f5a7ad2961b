#pragma once
// TriggerTracker: remembers which collider pairs involving a trigger overlapped at the last
// fixed step and turns this step's overlaps into enter / stay / exit lists. Pairs are named by
// the colliders' ids, lower id first, and kept sorted, so events come in a repeatable order.

#include <compare>
#include <cstdint>
#include <vector>

namespace dw {

struct ColliderPair {
    std::uint64_t a = 0;  // the lower id
    std::uint64_t b = 0;
    auto operator<=>(const ColliderPair&) const = default;
};

class TriggerTracker {
public:
    /// `current` holds this step's overlapping pairs (any order, duplicates allowed); it is
    /// sorted in place. `entered` gets the pairs that did not overlap at the last step, `exited`
    /// those that did and no longer do. Both are cleared first.
    void update(std::vector<ColliderPair>& current, std::vector<ColliderPair>& entered,
                std::vector<ColliderPair>& exited);
    /// Drops every pair of a collider that left the world, without an exit.
    void forget(std::uint64_t colliderId);
    [[nodiscard]] const std::vector<ColliderPair>& overlapping() const noexcept {
        return previous_;
    }

private:
    std::vector<ColliderPair> previous_;
};

}  // namespace dw
