/*
 * One worker takes the posted calls in batches and runs them in order with the lock released, so a
 * call may itself post. Two running counts, posted_ and finished_, tell flush() when its calls are
 * through.
 */
#include "engine/platform/ads/AdCallbackThread.h"

#include <utility>

namespace dw {

AdCallbackThread::AdCallbackThread() : thread_([this] { run(); }) {}

AdCallbackThread::~AdCallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void AdCallbackThread::post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        pending_.push_back(std::move(call));
        ++posted_;
    }
    wake_.notify_one();
}

void AdCallbackThread::flush() {
    std::unique_lock lock(mutex_);
    // With 5 posted and 3 finished, the wait ends once finished_ reaches 5. It rises by a whole
    // batch at a time, and stopping also ends the wait.
    const std::uint64_t target = posted_;
    done_.wait(lock, [&] { return finished_ >= target || stopping_; });
}

void AdCallbackThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (stopping_) break;
        std::vector<std::function<void()>> batch;
        batch.swap(pending_);
        lock.unlock();
        for (auto& call : batch) call();
        const std::size_t ran = batch.size();
        batch.clear();  // what the calls captured is freed off the lock
        lock.lock();
        finished_ += ran;
        done_.notify_all();
    }
    done_.notify_all();
}

}  // namespace dw
