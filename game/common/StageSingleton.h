#pragma once
// StageSingleton<T>: gives a component type T one globally reachable instance.
//
//   class Jukebox : public StageSingleton<Jukebox> { ... };
//   Jukebox& j = Jukebox::Instance(runtime());
//
// `Instance` returns the registered instance while it lives; otherwise the first T of the loaded
// scenes, or, when there is none, a T on a new object of its own that the inspector does not
// list. Nothing happens when a T wakes: a second T in a later scene simply coexists, and
// `Instance` keeps returning the first until that one is destroyed with its scene. A T made by
// `Instance` goes with the next scene load like any other object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace singleton_detail {

/// The instance a slot holds, if it is live and belongs to this runtime.
template <class T>
T* registered(const dw::Ref<T>& slot, const dw::Runtime& runtime) {
    T* t = slot.get();
    if (!t || &t->runtime() != &runtime || t->object().isDestroying()) return nullptr;
    return t;
}

/// An object that is active or will be once its scene's build ends (its awake may not have run).
inline bool activeOrBeingBuilt(const dw::SceneObject& o) {
    if (o.isDestroying()) return false;
    for (const dw::Transform* t = &o.transform(); t; t = t->parent()) {
        if (!t->object().activeSelf()) return false;
    }
    return true;
}

/// The first T on an active object of the loaded scenes, woken or not.
template <class T>
T* findInScenes(const dw::Runtime& runtime) {
    for (T* t : runtime.findObjectsOfType<T>(true)) {
        if (activeOrBeingBuilt(t->object())) return t;
    }
    return nullptr;
}

/// A new T on an object of its own, left out of the inspector's hierarchy.
template <class T>
T& makeHidden(dw::Runtime& runtime) {
    dw::SceneObject& o = runtime.createObject("Singleton");
    o.setHiddenInHierarchy(true);
    T& t = o.addComponent<T>();
    o.setName(t.typeName());
    return t;
}

}  // namespace singleton_detail

template <class T>
class StageSingleton : public dw::Component {
public:
    /// The single instance, found or made on first use.
    static T& Instance(dw::Runtime& runtime) {
        if (T* t = singleton_detail::registered(_instance, runtime)) return *t;
        T* found = singleton_detail::findInScenes<T>(runtime);
        if (!found) found = &singleton_detail::makeHidden<T>(runtime);
        _instance.reset(found);
        return *found;
    }

    /// The instance `Instance` returns (null until its first call, and after it is destroyed).
    static inline dw::Ref<T> _instance;
};
