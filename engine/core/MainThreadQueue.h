#pragma once
// MainThreadQueue: the only door from other threads (web requests, ad callbacks) into the game.
// Work posted from any thread runs on the main thread at the start of the next frame.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dw {

class MainThreadQueue {
public:
    /// Thread-safe. Posting after the runtime has shut down is allowed and does nothing.
    void post(std::function<void()> work);
    /// Main thread only: runs everything posted before this call, in posting order.
    void drain();
    /// Drops pending work and refuses new posts (runtime shutdown).
    void close();
    [[nodiscard]] bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
    bool closed_ = false;
};

using MainThreadQueuePtr = std::shared_ptr<MainThreadQueue>;

}  // namespace dw
