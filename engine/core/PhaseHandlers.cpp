#include "engine/core/PhaseHandlers.h"

#include <algorithm>
#include <limits>

namespace dw {

int PhaseHandlers::add(PhaseSlot slot, std::function<void()> fn) {
    int id = nextId_++;
    Handler h{slot, id, std::move(fn)};
    auto at = std::upper_bound(
        handlers_.begin(), handlers_.end(), h, [](const Handler& a, const Handler& b) {
            return a.slot.phase != b.slot.phase ? a.slot.phase < b.slot.phase
                                                : a.slot.order < b.slot.order;
        });
    handlers_.insert(at, std::move(h));
    return id;
}

void PhaseHandlers::remove(int id) {
    for (Handler& h : handlers_) {
        if (h.id == id) h.fn = nullptr;  // erased lazily: a phase may be running
    }
}

void PhaseHandlers::run(Phase phase) {
    // Handlers run in (order, id) sequence. One added while the phase runs still runs in it if
    // it sorts after the one running (a service made on first use joins the phase it is needed
    // in); none runs twice, and one removed is skipped.
    int lastOrder = std::numeric_limits<int>::min();
    int lastId = 0;
    for (;;) {
        const Handler* next = nullptr;
        for (const Handler& h : handlers_) {
            if (h.slot.phase != phase || !h.fn) continue;
            int order = h.slot.order;
            if (order < lastOrder || (order == lastOrder && h.id <= lastId)) continue;
            if (!next || order < next->slot.order || (order == next->slot.order && h.id < next->id))
                next = &h;
        }
        if (!next) return;
        lastOrder = next->slot.order;
        lastId = next->id;
        auto fn = next->fn;  // a handler may add or remove handlers
        fn();
    }
}

void PhaseHandlers::compact() {
    std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
}

}  // namespace dw
