/*
 * Passes a component's requests on to its object and runtime: enabling and disabling go to the
 * runtime, routines and timers to its scheduler with this component as the owner. Almost
 * everything here reaches through object_, which is still null while a component's constructor
 * runs, so such calls belong in awake() or later. Timers are small coroutines started by the same
 * startRoutine() as other routines, so its refusal on an inactive object applies to them too.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <map>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

// Built on first use, so types can be named from static initialisers in any order.
std::map<std::type_index, std::string>& typeNames() {
    static std::map<std::type_index, std::string> names;
    return names;
}

// Gives the bare class name, "Door" for dw::Door, or the mangled name unchanged when demangling
// fails.
std::string demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    std::free(out);
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Timers are routines with a reserved name prefix, so they share the ownership rules.
constexpr std::string_view kInvokePrefix = "\x01invoke:";

// The function is taken by value so that it lives in the coroutine frame; a reference could dangle
// once the routine is suspended.
Routine invokeOnce(std::function<void()> fn, float delay) {
    co_await waitSeconds(delay);
    fn();
}

Routine invokeEvery(std::function<void()> fn, float delay, float period) {
    co_await waitSeconds(delay);
    // Never returns by itself, so the timer runs until it is cancelled or its owner's routines
    // end. With delay 2 and period 0.5 the calls come at about 2, 2.5 and 3 seconds.
    for (;;) {
        fn();
        co_await waitSeconds(period);
    }
}

}  // namespace

void setComponentTypeName(const std::type_info& type, std::string name) {
    typeNames()[std::type_index(type)] = std::move(name);
}

Component::~Component() = default;

Transform& Component::transform() const noexcept {
    return object_->transform();
}
Runtime& Component::runtime() const noexcept {
    return object_->runtime();
}
const Time& Component::time() const noexcept {
    return object_->runtime().time();
}
Random& Component::random() const noexcept {
    return object_->runtime().random();
}

bool Component::isActiveAndEnabled() const noexcept {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    // Setting the value it already has does nothing, so the runtime is not told twice of one
    // change.
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes. It is set before the runtime is called, so code
    // run from there already sees the new value.
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        runtime().enableComponent(*this);
    else
        runtime().disableComponent(*this);
}

std::string Component::typeName() const {
    // typeid of *this gives the most derived class, so a subclass is looked up under its own type
    // and not its base's.
    auto it = typeNames().find(std::type_index(typeid(*this)));
    if (it != typeNames().end()) return it->second;
    return demangle(typeid(*this).name());
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    // enabled_ is not tested, so a disabled component on an active object can still start
    // routines. A refusal returns an empty handle and the routine is dropped.
    if (destroyed_ || !object_->activeInHierarchy()) {
        Log::warning("{}: routine \"{}\" not started because the object is inactive",
                     object_->name(), name);
        return {};
    }
    return runtime().routines().start(*this, std::move(routine), std::move(name));
}

void Component::stopRoutine(std::string_view name) {
    runtime().routines().stopNamed(*this, name);
}
void Component::stopRoutine(RoutineHandle handle) {
    runtime().routines().stop(handle);
}

void Component::stopAllRoutines() {
    // Timers are routines too, but stopping routines leaves them running.
    runtime().routines().stopAll(*this,
                                 [](std::string_view n) { return !n.starts_with(kInvokePrefix); });
}

bool Component::isRoutineRunning(std::string_view name) const {
    return runtime().routines().isRunning(*this, name);
}

void Component::invoke(std::function<void()> fn, float delay, std::string name) {
    if (!fn) return;
    // The prefix keeps timers and routines apart: isInvoking("blink") asks for a different name
    // than isRoutineRunning("blink").
    startRoutine(invokeOnce(std::move(fn), delay), std::string(kInvokePrefix) + name);
}

void Component::invokeRepeating(std::function<void()> fn, float delay, float period,
                                std::string name) {
    if (!fn) return;
    // Written as a negation so that NaN is refused along with zero and negative periods.
    if (!(period > 0.0f)) {
        Log::warning("{}: repeating timer \"{}\" needs a period above 0", object_->name(), name);
        return;
    }
    startRoutine(invokeEvery(std::move(fn), delay, period), std::string(kInvokePrefix) + name);
}

void Component::cancelInvoke() {
    // The opposite filter to stopAllRoutines(): only names with the prefix match, which includes
    // timers given no name.
    runtime().routines().stopAll(*this,
                                 [](std::string_view n) { return n.starts_with(kInvokePrefix); });
}

void Component::cancelInvoke(std::string_view name) {
    runtime().routines().stopNamed(*this, std::string(kInvokePrefix) + std::string(name));
}

bool Component::isInvoking(std::string_view name) const {
    return runtime().routines().isRunning(*this, std::string(kInvokePrefix) + std::string(name));
}

}  // namespace dw
