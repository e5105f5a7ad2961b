/*
 * Keeps the listeners added in code and runs a click: first the calls bound in the scene, then the
 * listeners. Scene calls reach their target through sendMessage, while listeners are plain
 * functions.
 */
#include "engine/ui/ClickEvent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {

int ClickEvent::addListener(Listener listener) {
    // Ids start at 1, so 0 tells the caller that an empty function was not added.
    if (!listener) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

bool ClickEvent::removeListener(int id) {
    return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void ClickEvent::removeAllListeners() {
    listeners_.clear();
}

void ClickEvent::invoke(const Runtime* runtime) {
    // Copies: a call may change the lists (or destroy the button at the end of the frame).
    std::vector<ClickCall> calls = sceneCalls;
    // A listener removed during this click still runs once more from the copy.
    std::vector<Entry> listeners = listeners_;
    for (const ClickCall& call : calls) {
        // A tag takes precedence over the direct target; without a runtime the lookup counts as
        // finding nothing.
        if (!call.targetTag.empty()) {
            SceneObject* tagged = runtime ? runtime->findWithTag(call.targetTag) : nullptr;
            if (!tagged) {
                Log::warning("Click finds no object tagged \"{}\": \"{}\" not called",
                             call.targetTag, call.message);
                continue;
            }
            tagged->sendMessage(call.message, call.arg, true);
            continue;
        }
        SceneObject* target = call.target.get();
        if (!target) {
            Log::warning("Click on an object that is gone: \"{}\" not called", call.message);
            continue;
        }
        target->sendMessage(call.message, call.arg, true);
    }
    for (const Entry& e : listeners) e.fn();
}

}  // namespace dw
