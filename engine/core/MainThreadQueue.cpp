/*
 * Hands work between threads through two lists: post fills pending_ under the lock, and drain
 * swaps it into running_ and calls it unlocked, so running work can itself call post without
 * deadlock.
 */
#include "engine/core/MainThreadQueue.h"

namespace dw {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_ || !work) return;
    pending_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(pending_);
    }
    // Work posted while draining waits for the next frame.
    for (auto& work : running_) work();
    running_.clear();
}

void MainThreadQueue::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    pending_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace dw
