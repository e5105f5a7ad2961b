#pragma once
// ClickEvent: a button's click listeners. Code adds and removes listeners at run time; a scene
// file binds calls by name ({"target": "/Canvas/gameplay", "message": "CompleteMission"}),
// which removeAllListeners leaves in place, as they belong to the scene. A call may name its
// target by tag instead ({"targetTag": "Player", "message": "Attack"}) for an object made after
// the scene was built: the first active object with that tag at the time of the click.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace dw {

class Runtime;

/// A call bound in the scene: the operation `message` of the target object, with `arg`.
struct ClickCall {
    Ref<SceneObject> target;
    std::string message;
    MessageArg arg;
    /// When set, the target is looked up by this tag at each click instead.
    std::string targetTag;
};

class ClickEvent {
public:
    using Listener = std::function<void()>;

    /// Returns an id for removeListener.
    int addListener(Listener listener);
    /// False when no listener has that id.
    bool removeListener(int id);
    /// Removes every listener added in code.
    void removeAllListeners();
    [[nodiscard]] int listenerCount() const noexcept { return static_cast<int>(listeners_.size()); }

    /// Calls the scene's calls, then the listeners in the order they were added. A listener
    /// added or removed by a listener takes effect from the next click. Calls that name their
    /// target by tag look it up in `runtime`.
    void invoke(const Runtime* runtime = nullptr);

    std::vector<ClickCall> sceneCalls;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace dw
