#pragma once
// PhaseHandlers: the runtime's list of phase handlers. Handlers are added with a slot of the
// frame (FramePhases.h) and removed through the PhaseHandle that adding returns.

#include <functional>
#include <vector>

#include "engine/core/FramePhases.h"

namespace dw {

class PhaseHandlers {
public:
    /// Adds `fn` to the slot's phase and returns its id (never 0).
    int add(PhaseSlot slot, std::function<void()> fn);
    /// Removes a handler; safe while a phase runs, and for an id already removed.
    void remove(int id);
    /// Runs the phase's handlers in (order, id) sequence.
    void run(Phase phase);
    /// Drops removed handlers; the runtime calls it between phases.
    void compact();

private:
    struct Handler {
        PhaseSlot slot;
        int id;
        std::function<void()> fn;
    };
    std::vector<Handler> handlers_;
    int nextId_ = 1;
};

}  // namespace dw
