#pragma once
// SceneObject: a named node of the scene with a tag, a layer, an active switch, a transform and
// components. Objects are made and destroyed through the Runtime, which owns them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"

namespace dw {

class Runtime;

class SceneObject : public Lifetime {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] Runtime& runtime() const noexcept { return runtime_; }
    [[nodiscard]] Transform& transform() noexcept { return transform_; }
    [[nodiscard]] const Transform& transform() const noexcept { return transform_; }

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(std::string_view tag) const noexcept { return tag_ == tag; }
    [[nodiscard]] int layer() const noexcept { return layer_; }
    /// Layers are 0..31; anything else is refused with a log line.
    void setLayer(int layer);
    /// Bumped by every change of any object's layer (so a reader that keeps objects by layer
    /// knows when to look again).
    [[nodiscard]] static std::uint64_t layerChangeStamp() noexcept;

    [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    void setActive(bool active);

    /// "/Root/Child/Leaf".
    [[nodiscard]] std::string path() const;
    /// Destroy requested (the object still exists until the end of the frame).
    [[nodiscard]] bool isDestroying() const noexcept { return destroying_; }
    [[nodiscard]] bool keptAcrossLoads() const noexcept { return kept_; }
    /// A helper object the code made for itself (a singleton's holder): the inspector leaves it
    /// out of the hierarchy it shows. It still lives, updates and is found like any other.
    [[nodiscard]] bool hiddenInHierarchy() const noexcept { return hidden_; }
    void setHiddenInHierarchy(bool hidden) noexcept { hidden_ = hidden; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), hookMaskOf<T>());
        return ref;
    }
    /// Adds an already made component (the registry's factories use this).
    Component& addComponent(std::unique_ptr<Component> c, std::uint32_t hookMask);

    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        appendComponents<T>(out);
        return out;
    }
    /// Adds the components of type T to `out`: a caller that keeps `out` between frames makes
    /// no list of its own each time.
    template <class T>
    void appendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    /// This object first, then its children depth first; inactive ones only when asked.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Adds the components of type T of this object and its children (depth first) to `out`: a
    /// caller that keeps `out` makes no list of its own each time.
    template <class T>
    void appendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        collectInChildren<T>(out, includeInactive);
    }
    template <class T>
    [[nodiscard]] T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->object().getComponent<T>()) return c;
        }
        return nullptr;
    }
    [[nodiscard]] const PoolVector<std::unique_ptr<Component>>& components() const noexcept {
        return components_;
    }

    /// Calls the operation `name` on every component that answers it. A missing receiver is
    /// logged only when required. Returns whether anything answered.
    bool sendMessage(std::string_view name, const MessageArg& arg = {},
                     bool requireReceiver = false);

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        appendComponents<T>(out);
        for (Transform* child : transform_.children())
            child->object().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, std::uint32_t hookMask);
    void hierarchyChanged();
    void expire() { expireLifetime(); }

    Runtime& runtime_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    PoolVector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    // Lifecycle state: what each flag means and the rules that tie them are in Runtime.h.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the runtime once the object is live
    bool live_ = false;               // built (outside a build scope)
    bool destroying_ = false;
    bool destroyed_ = false;  // gone: only its memory waits for the end of the frame
    bool kept_ = false;
    bool hidden_ = false;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace dw
