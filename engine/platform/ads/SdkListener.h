#pragma once
// SdkListener<L>: a stand-in ad's listener, shared between the ad and the calls on their way
// to it on the SDK thread. Once the ad is gone (cleared) a call that was already on its way
// finds no listener and does nothing, so a late callback never reaches a destroyed owner.

#include <memory>
#include <mutex>
#include <utility>

namespace dw {

template <class Listener>
class SdkListener {
public:
    void set(Listener listener) {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    void clear() { set(Listener{}); }
    /// SDK thread: `pick(listener)` calls the member it wants, if it is set. Runs under the lock,
    /// so the owner cannot clear it half-way; listeners only hand the call on.
    template <class Pick>
    void call(Pick pick) {
        std::lock_guard lock(mutex_);
        pick(listener_);
    }

private:
    std::mutex mutex_;
    Listener listener_;
};

template <class Listener>
using SdkListenerPtr = std::shared_ptr<SdkListener<Listener>>;

}  // namespace dw
