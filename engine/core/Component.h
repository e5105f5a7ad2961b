#pragma once
// Component: one piece of behaviour or data on a scene object. Every hook is optional: the
// runtime calls update, fixedUpdate, lateUpdate and onGui only on classes that override them.
// Hooks must be public so the runtime can see which ones a class overrides.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dw {

class SceneObject;
class Transform;
class Runtime;
class Time;
class Random;
class Collider;
class Gui;
struct ControllerHit;
struct PointerEvent;

/// The per-frame hooks the runtime dispatches from lists: one list per hook, holding the
/// components whose class overrides it.
enum class HookList : std::uint8_t { Update, FixedUpdate, LateUpdate, OnGui };
inline constexpr HookList kHookLists[] = {HookList::Update, HookList::FixedUpdate,
                                          HookList::LateUpdate, HookList::OnGui};
inline constexpr std::size_t kHookListCount = std::size(kHookLists);

/// A hook list's place in per-list arrays.
[[nodiscard]] constexpr std::size_t slotOf(HookList list) noexcept {
    return static_cast<std::size_t>(list);
}

/// The bits of a class's hook mask: one per hook list, and the pointer hooks.
enum HookBit : std::uint32_t {
    kHookUpdate = 1u << slotOf(HookList::Update),
    kHookFixedUpdate = 1u << slotOf(HookList::FixedUpdate),
    kHookLateUpdate = 1u << slotOf(HookList::LateUpdate),
    kHookOnGui = 1u << slotOf(HookList::OnGui),
    // Not a dispatch list: tells the UI which components take pointer events.
    kHookPointer = 1u << kHookListCount,
};
[[nodiscard]] constexpr std::uint32_t hookBitOf(HookList list) noexcept {
    return 1u << slotOf(list);
}

class Component : public Lifetime {
public:
    Component() = default;
    virtual ~Component();

    // Lifecycle, in the order the runtime calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onGui(Gui&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Events.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onControllerColliderHit(const ControllerHit&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    /// The application lost focus or went to the background (true), or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    [[nodiscard]] SceneObject& object() const noexcept { return *object_; }
    [[nodiscard]] Transform& transform() const noexcept;
    [[nodiscard]] Runtime& runtime() const noexcept;
    [[nodiscard]] const Time& time() const noexcept;
    [[nodiscard]] Random& random() const noexcept;

    [[nodiscard]] bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const noexcept;
    [[nodiscard]] bool hasStarted() const noexcept { return started_; }
    /// The class overrides onPointerDown or onPointerUp (the UI routes pointer events to it).
    [[nodiscard]] bool handlesPointer() const noexcept { return (hooks_ & kHookPointer) != 0; }

    /// The registered type name (or the C++ type name when unregistered).
    [[nodiscard]] std::string typeName() const;

    template <class T>
    T* getComponent() const;

    // Routines: C++20 coroutines owned by this component. They run on while it is disabled and
    // end, without running further, when its object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    [[nodiscard]] bool isRoutineRunning(std::string_view name) const;

    // Timers in game time, owned like routines. A name lets cancelInvoke find them.
    void invoke(std::function<void()> fn, float delay, std::string name = {});
    void invokeRepeating(std::function<void()> fn, float delay, float period,
                         std::string name = {});
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    [[nodiscard]] bool isInvoking(std::string_view name) const;

private:
    friend class SceneObject;
    friend class Runtime;
    friend class RoutineScheduler;

    // Lifecycle state: what each flag means and the rules that tie them are in Runtime.h.
    SceneObject* object_ = nullptr;
    std::uint32_t hooks_ = 0;                       // HookBit mask of the class
    std::uint32_t hookIndex_[kHookListCount] = {};  // its place in each hook list it is on
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::uint32_t startSlot_ = 0;  // its place in the runtime's start queue while queued
    bool enableNotified_ = false;  // onEnable called and not yet matched by onDisable
    bool destroyed_ = false;
    RoutineState* routines_ = nullptr;  // intrusive list of the routines it owns
};

/// Names a component type for logs, the report and the inspector (the registry calls it).
void setComponentTypeName(const std::type_info& type, std::string name);

/// Which per-frame hooks `T` overrides (checked at compile time).
template <class T>
constexpr std::uint32_t hookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)(Gui&)>) m |= kHookOnGui;
    using PointerHook = void (Component::*)(const PointerEvent&);
    if constexpr (!std::is_same_v<decltype(&T::onPointerDown), PointerHook> ||
                  !std::is_same_v<decltype(&T::onPointerUp), PointerHook>)
        m |= kHookPointer;
    return m;
}

}  // namespace dw
