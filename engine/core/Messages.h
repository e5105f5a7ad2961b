#pragma once
// Messages by name: a component type registers the operations it answers, and
// SceneObject::sendMessage calls them on every component of the object that answers.
//
//   static const dw::MessageRegistrar<AIsetC> kFlinch("Flinch", &AIsetC::Flinch);

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.h"

namespace dw {

class Component;
class SceneObject;

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vec3, SceneObject*>;

class Messages {
public:
    using Handler = std::function<void(Component&, const MessageArg&)>;
    using Matcher = Component* (*)(Component&);

    static void add(std::string name, Matcher matcher, Handler handler);
    /// Calls every handler of `name` that answers `c`; returns how many were called.
    static int deliver(Component& c, std::string_view name, const MessageArg& arg);
};

namespace detail {
template <class A>
A messageArgAs(const MessageArg& arg) {
    using D = std::decay_t<A>;
    if (const D* v = std::get_if<D>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<D>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        if (const float* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        if (const bool* b = std::get_if<bool>(&arg)) return static_cast<D>(*b);
    }
    return D{};
}
}  // namespace detail

template <class T>
struct MessageRegistrar {
    MessageRegistrar(const char* name, void (T::*fn)()) {
        Messages::add(name, &match,
                      [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class A>
    MessageRegistrar(const char* name, void (T::*fn)(A)) {
        Messages::add(name, &match, [fn](Component& c, const MessageArg& arg) {
            (static_cast<T&>(c).*fn)(detail::messageArgAs<A>(arg));
        });
    }
    static Component* match(Component& c) { return dynamic_cast<T*>(&c); }
};

}  // namespace dw
