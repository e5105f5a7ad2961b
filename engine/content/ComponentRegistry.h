#pragma once
// ComponentRegistry: every component type registers its name and its fields once, in its own
// source file, by the names the code uses. Scene and template files are read through it.
//
//   // StatusC.cpp
//   DW_COMPONENT(StatusC) {
//       c.field("health", &StatusC::health)
//        .field("atk", &StatusC::atk)
//        .message("OnDamage", &StatusC::OnDamage);   // also answers sendMessage("OnDamage")
//   }
//   DW_RECORD(DodgeSetting) { r.field("speed", &DodgeSetting::speed); }
//   DW_ENUM(AttackTriggerC::AimType, {{"Normal", AttackTriggerC::AimType::Normal}, ...});
//
// The registered name is the class name without its namespace ("BoxCollider", "StatusC").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Messages.h"

namespace dw {

struct ComponentInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::vector<FieldInfo> fields;
    /// Adds a fresh component of this type to the object.
    std::function<Component&(SceneObject&)> create;
    /// The address the field readers take for a component of this type (the component as its
    /// own class, which need not be where its Component part starts).
    void* (*fieldOwner)(Component&) = nullptr;
    /// A physics collider: content files may give an object only so many
    /// (ContentLimits::kMaxCollidersPerObject).
    bool isCollider = false;

    [[nodiscard]] const FieldInfo* field(std::string_view fieldName) const {
        for (const FieldInfo& f : fields) {
            if (f.name == fieldName) return &f;
        }
        return nullptr;
    }
};

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    /// Registers a type; a second type under the same name is refused with a log line.
    void add(ComponentInfo info);
    [[nodiscard]] const ComponentInfo* find(std::string_view name) const;
    [[nodiscard]] const ComponentInfo* find(std::type_index type) const;
    [[nodiscard]] std::vector<const ComponentInfo*> all() const;

private:
    std::vector<std::unique_ptr<ComponentInfo>> types_;
    std::map<std::string, const ComponentInfo*, std::less<>> byName_;
};

/// The builder handed to a DW_COMPONENT body.
template <class T>
class ComponentBuilder : public FieldListBuilder<T> {
public:
    explicit ComponentBuilder(ComponentInfo& info)
        : FieldListBuilder<T>(info.fields), info_(info) {}

    template <class M>
    ComponentBuilder& field(const char* name, M T::*member) {
        FieldListBuilder<T>::field(name, member);
        return *this;
    }
    ComponentBuilder& custom(const char* name,
                             std::function<void(T&, const Json&, LoadContext&)> read) {
        FieldListBuilder<T>::custom(name, std::move(read));
        return *this;
    }
    /// Registers an operation answered by name through SceneObject::sendMessage.
    template <class Fn>
    ComponentBuilder& message(const char* name, Fn fn) {
        MessageRegistrar<T> registrar(name, fn);
        return *this;
    }
    /// Marks the type as a physics collider (ComponentInfo::isCollider).
    ComponentBuilder& collider() {
        info_.isCollider = true;
        return *this;
    }

private:
    ComponentInfo& info_;
};

namespace detail {
std::string unqualifiedName(const char* qualified);
}

template <class T>
struct ComponentRegistration {
    ComponentRegistration(const char* qualifiedName, void (*describe)(ComponentBuilder<T>&)) {
        ComponentInfo info;
        info.name = detail::unqualifiedName(qualifiedName);
        info.type = std::type_index(typeid(T));
        ComponentBuilder<T> builder(info);
        describe(builder);
        info.create = [](SceneObject& o) -> Component& { return o.addComponent<T>(); };
        info.fieldOwner = [](Component& c) -> void* { return static_cast<T*>(&c); };
        setComponentTypeName(typeid(T), info.name);
        ComponentRegistry::instance().add(std::move(info));
    }
};

template <class T>
struct RecordRegistration {
    explicit RecordRegistration(void (*describe)(FieldListBuilder<T>&)) {
        FieldListBuilder<T> builder(RecordFields<T>::fields());
        describe(builder);
        RecordFields<T>::registered() = true;
    }
};

template <class E>
struct EnumRegistration {
    EnumRegistration(std::initializer_list<std::pair<const char*, E>> values) {
        for (const auto& [name, value] : values) EnumNames<E>::values().emplace_back(name, value);
    }
};

}  // namespace dw

#define DW_CONCAT_INNER(a, b) a##b
#define DW_CONCAT(a, b) DW_CONCAT_INNER(a, b)

/// Registers a component type; the braces that follow describe its fields through `c`.
#define DW_COMPONENT(Type)                                                               \
    static void DW_CONCAT(dwDescribe_, __LINE__)(::dw::ComponentBuilder<Type> & c);      \
    static const ::dw::ComponentRegistration<Type> DW_CONCAT(dwRegistration_, __LINE__)( \
        #Type, &DW_CONCAT(dwDescribe_, __LINE__));                                       \
    static void DW_CONCAT(dwDescribe_, __LINE__)([[maybe_unused]] ::dw::ComponentBuilder<Type> & c)

/// Registers a record (nested settings struct); the braces that follow describe it through `r`.
#define DW_RECORD(Type)                                                                   \
    static void DW_CONCAT(dwDescribeRecord_, __LINE__)(::dw::FieldListBuilder<Type> & r); \
    static const ::dw::RecordRegistration<Type> DW_CONCAT(                                \
        dwRecord_, __LINE__)(&DW_CONCAT(dwDescribeRecord_, __LINE__));                    \
    static void DW_CONCAT(dwDescribeRecord_,                                              \
                          __LINE__)([[maybe_unused]] ::dw::FieldListBuilder<Type> & r)

/// Registers the names of an enumeration's values: DW_ENUM(E, {{"A", E::A}, {"B", E::B}});
#define DW_ENUM(Type, ...) \
    static const ::dw::EnumRegistration<Type> DW_CONCAT(dwEnum_, __LINE__)(__VA_ARGS__)
