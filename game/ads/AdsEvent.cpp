/*
 * Keeps the subscribers in a shared list that is copied, changed and swapped in, so a raise
 * already under way goes on with the list it started from.
 */
#include "game/ads/AdsEvent.h"

#include <algorithm>

int AdsEvent::subscribe(Subscriber subscriber) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    // Ids only count up, even past clear(): after ids 1 and 2, removing 1 makes the next id 3, so
    // an old id cannot remove a newer subscriber.
    int id = nextId_++;
    next->emplace_back(id, std::move(subscriber));
    list_ = std::move(next);
    return id;
}

bool AdsEvent::unsubscribe(int id) {
    if (!list_) return false;
    auto next = std::make_shared<List>(*list_);
    auto it =
        std::find_if(next->begin(), next->end(), [id](const auto& s) { return s.first == id; });
    if (it == next->end()) return false;
    next->erase(it);
    list_ = std::move(next);
    return true;
}

void AdsEvent::raise() const {
    std::shared_ptr<const List> current = list_;  // the list as it stands when raised
    if (!current) return;
    for (const auto& [id, subscriber] : *current) {
        if (subscriber) subscriber();
    }
}
