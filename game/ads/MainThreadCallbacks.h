#pragma once
// MainThreadCallbacks: how an ad adapter hears its SDK. The SDK calls back on a thread of its
// own; wrap() gives it a function that is safe to call there and only hands the call over to
// the main thread (MainThreadQueue), where the adapter's handler runs at the start of the next
// frame. Once the owner is gone, calls still on their way do nothing.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/MainThreadQueue.h"

class MainThreadCallbacks {
public:
    explicit MainThreadCallbacks(dw::MainThreadQueuePtr queue) : queue_(std::move(queue)) {}
    MainThreadCallbacks(const MainThreadCallbacks&) = delete;
    MainThreadCallbacks& operator=(const MainThreadCallbacks&) = delete;

    /// `handler` runs on the main thread, with copies of the arguments, while this object
    /// lives.
    ///   sdkListener.onAdFailedToLoad = callbacks.wrap<const std::string&>(
    ///       [this](const std::string& message) { HandleFailed(message); });
    template <class... Args>
    [[nodiscard]] std::function<void(Args...)> wrap(
        std::type_identity_t<std::function<void(Args...)>> handler) const {
        return [queue = queue_, alive = std::weak_ptr<const bool>(alive_),
                handler = std::move(handler)](Args... args) {
            queue->post([alive, handler, args...] {
                if (alive.lock()) handler(args...);
            });
        };
    }

private:
    dw::MainThreadQueuePtr queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
