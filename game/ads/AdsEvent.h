#pragma once
// AdsEvent: an event without arguments. Subscribers are called in subscription order, on the
// main thread. Subscribing and unsubscribing replace the subscriber list as a whole, so a
// subscriber that comes or goes while the event is raised changes the next raise, not this one.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AdsEvent {
public:
    using Subscriber = std::function<void()>;

    /// Returns an id for unsubscribe.
    int subscribe(Subscriber subscriber);
    /// False when no subscriber has that id.
    bool unsubscribe(int id);
    void raise() const;
    [[nodiscard]] bool hasSubscribers() const noexcept { return list_ && !list_->empty(); }
    void clear() { list_.reset(); }

private:
    using List = std::vector<std::pair<int, Subscriber>>;
    std::shared_ptr<const List> list_;
    int nextId_ = 1;
};
