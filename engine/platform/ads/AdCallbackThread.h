#pragma once
// AdCallbackThread: the thread the stand-in ad networks call their listeners on, as the real
// SDKs call theirs on a thread of their own. Whoever listens must hand the call over to the main
// thread (MainThreadQueue) before touching game state.
//
// Calls run in the order they were posted. flush() waits until every call posted so far has
// run: a headless run flushes after each post, so what the listeners hand over reaches the main
// thread in the same frame on every run.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dw {

class AdCallbackThread {
public:
    AdCallbackThread();
    /// Drops what has not run yet and joins the thread.
    ~AdCallbackThread();
    AdCallbackThread(const AdCallbackThread&) = delete;
    AdCallbackThread& operator=(const AdCallbackThread&) = delete;

    /// Any thread.
    void post(std::function<void()> call);
    /// Blocks until every call posted before it has run. Not from the thread's own calls.
    void flush();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::function<void()>> pending_;
    std::uint64_t posted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace dw
