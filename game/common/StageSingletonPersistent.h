#pragma once
// StageSingletonPersistent<T>: one instance of T for the whole run. The first T to wake (or the
// one `Instance` finds or makes) is registered and kept across scene loads; a T that wakes later,
// in the same scene or a later one, destroys its own object.
//
//   class Hub : public StageSingletonPersistent<Hub> { ... };
//   Hub& hub = Hub::Instance(runtime());
//
// A T that overrides awake calls StageSingletonPersistent<T>::awake() first. Main thread only.

#include "game/common/StageSingleton.h"

template <class T>
class StageSingletonPersistent : public dw::Component {
public:
    /// The single instance, found or made on first use.
    static T& Instance(dw::Runtime& runtime) {
        if (T* t = singleton_detail::registered(instance, runtime)) return *t;
        T* found = singleton_detail::findInScenes<T>(runtime);
        if (!found) found = &singleton_detail::makeHidden<T>(runtime);
        instance.reset(found);
        // An instance found before its wake is kept from now on; its wake finds itself registered.
        runtime.keepAcrossLoads(found->object());
        return *found;
    }

    void awake() override {
        runtime().keepAcrossLoads(object());
        T* self = static_cast<T*>(this);
        T* other = singleton_detail::registered(instance, runtime());
        if (other && other != self) {
            runtime().destroy(object());
            return;
        }
        instance.reset(self);
    }

    /// The registered instance (null until the first wake or `Instance` call).
    static inline dw::Ref<T> instance;
};
