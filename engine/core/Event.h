#pragma once
// Event<Args...>: a notification that code subscribes to and raises, with zero or more
// arguments. `Event<>` is the plain event; `Event<int>` carries a number, and so on.
//
//   dw::Event<int> onLevelStarted;
//   int id = onLevelStarted.addListener([](int level) { ... });
//   onLevelStarted.invoke(3);
//   onLevelStarted.removeListener(id);
//
// Listeners run in the order they were added. A listener added or removed by a listener takes
// effect from the next invoke. Main thread only, as everything that touches scene objects.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dw {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for removeListener.
    int addListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back(Entry{id, std::move(listener)});
        return id;
    }
    /// False when no listener has that id.
    bool removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void removeAllListeners() { listeners_.clear(); }
    [[nodiscard]] int listenerCount() const noexcept { return static_cast<int>(listeners_.size()); }

    /// Calls every listener with the arguments.
    void invoke(Args... args) {
        ++invokeCount_;
        if (listeners_.empty()) return;
        // A copy, so listeners may subscribe and unsubscribe while it runs.
        std::vector<Entry> running = listeners_;
        for (const Entry& e : running) {
            if (e.fn) e.fn(args...);
        }
    }
    /// How many times the event was raised since it was made or reset.
    [[nodiscard]] std::int64_t invokeCount() const noexcept { return invokeCount_; }
    /// Drops every listener and the count: the event as freshly made.
    void reset() {
        listeners_.clear();
        invokeCount_ = 0;
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::int64_t invokeCount_ = 0;
};

}  // namespace dw
