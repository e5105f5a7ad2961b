#pragma once
// FieldCodec<T>: how a field of C++ type T is read from its JSON value in a scene file.
//   numbers, bool, strings; Vec2/Vec3/Vec4 as [x, y, z(, w)]; Quat as Euler degrees [x, y, z];
//   enumerations by name (when registered with DW_ENUM) or number; records registered with
//   DW_RECORD as JSON objects; std::vector / std::array as arrays;
//   Ref<SceneObject>, Ref<Transform>, Ref<SomeComponent> as an object path "/A/B" (null: none);
//   TemplateRef as a template name; std::shared_ptr<Resource> as a resource name, or as
//   {"kind": "texture", "name": "on"} (the kind must match the field's type).
// A reader reports what is wrong through LoadContext::error and leaves the field as it was.
//
// Every component source includes this header to register its fields, so it sees the JSON
// library only through its forward declaration: the templates here decide what to read, and
// the functions in FieldCodec.cpp look into the JSON values.

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace dw {

using Json = nlohmann::json;

/// Names of an enumeration's values, registered with DW_ENUM.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, E>>& values() {
        static std::vector<std::pair<std::string, E>> v;
        return v;
    }
};

/// One field of a record or component.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, LoadContext& ctx)> read;
};

/// The fields of a record type (a nested settings struct), registered with DW_RECORD.
template <class T>
struct RecordFields {
    static std::vector<FieldInfo>& fields() {
        static std::vector<FieldInfo> f;
        return f;
    }
    static bool& registered() {
        static bool r = false;
        return r;
    }
};

namespace detail {
// What the templates below ask of a JSON value.
[[nodiscard]] bool isNull(const Json& v);
[[nodiscard]] bool isNumber(const Json& v);
/// The value's text, or nullptr when it is not a string.
[[nodiscard]] const std::string* stringOf(const Json& v);
/// Whether the value is an array; its size in `size`.
[[nodiscard]] bool arraySize(const Json& v, std::size_t& size);
[[nodiscard]] const Json& element(const Json& v, std::size_t i);

/// Whether a whole number read from a file fits the integer type T.
template <class T>
constexpr bool fitsIn(long long s) {
    return s >= static_cast<long long>(std::numeric_limits<T>::min()) &&
           (s < 0 || static_cast<unsigned long long>(s) <=
                         static_cast<unsigned long long>(std::numeric_limits<T>::max()));
}
template <class T>
constexpr bool fitsIn(unsigned long long u) {
    return u <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
}
/// Reads a whole number that fits a 64-bit integer; false (with an error) otherwise.
bool readWholeNumber(const Json& v, LoadContext& ctx, long long& signedOut,
                     unsigned long long& unsignedOut, bool& isUnsigned);
/// Reads a finite number; `limit` is the largest magnitude the field's type can hold.
bool readNumber(const Json& v, LoadContext& ctx, double limit, double& out);
bool readBool(const Json& v, LoadContext& ctx, bool& out);
/// Reads an array of `minCount` to `count` finite floats into `out`, all or none.
bool readFloats(float* out, int count, int minCount, const Json& v, LoadContext& ctx);
/// The registered name of a component type, or its C++ name.
std::string typeNameOf(std::type_index type);
/// The resource a field names: "name" or {"kind": K, "name": "name"}, with the kind checked
/// against the field's type. nullptr (with an error) when there is none.
std::shared_ptr<void> readResource(const Json& v, std::type_index type, LoadContext& ctx);
}  // namespace detail

/// Reads every member of `value` into the record at `owner`; unknown members are errors.
void readRecordFields(const std::vector<FieldInfo>& fields, void* owner, const Json& value,
                      LoadContext& ctx, std::string_view typeName);

/// The general case reads a record registered with DW_RECORD (a JSON object of its fields);
/// the specialisations below handle every other kind of value.
template <class T, class Enable = void>
struct FieldCodec {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        if (!RecordFields<T>::registered())
            return ctx.error("the type " + detail::typeNameOf(std::type_index(typeid(T))) +
                             " cannot be read from a file (it has no registered fields)");
        readRecordFields(RecordFields<T>::fields(), &out, v, ctx,
                         detail::typeNameOf(std::type_index(typeid(T))));
    }
};

template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void read(T& out, const Json& v, LoadContext& ctx) { detail::readBool(v, ctx, out); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        long long s = 0;
        unsigned long long u = 0;
        bool isUnsigned = false;
        if (!detail::readWholeNumber(v, ctx, s, u, isUnsigned)) return;
        if (isUnsigned ? !detail::fitsIn<T>(u) : !detail::fitsIn<T>(s))
            return ctx.error("number out of range");
        out = isUnsigned ? static_cast<T>(u) : static_cast<T>(s);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        double d = 0.0;
        if (detail::readNumber(v, ctx, static_cast<double>(std::numeric_limits<T>::max()), d))
            out = static_cast<T>(d);
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const Json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& out, const Json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& out, const Json& v, LoadContext& ctx);
};
/// Vec4 is also the colour type: [r, g, b] reads with alpha 1.
template <>
struct FieldCodec<Vec4> {
    static void read(Vec4& out, const Json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Quat> {
    static void read(Quat& out, const Json& v, LoadContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Json& v, LoadContext& ctx) {
        using Underlying = std::underlying_type_t<E>;
        const auto& names = EnumNames<E>::values();
        auto known = [&] {
            std::string list;
            for (const auto& entry : names) list += (list.empty() ? "" : ", ") + entry.first;
            return list.empty() ? std::string() : " (expected one of " + list + ")";
        };
        if (const std::string* text = detail::stringOf(v)) {
            const std::string& wanted = *text;
            for (const auto& [name, value] : names) {
                if (name == wanted) {
                    out = value;
                    return;
                }
            }
            return ctx.error("unknown value \"" + wanted + "\"" + known());
        }
        if (!detail::isNumber(v)) return ctx.error("expected an enumeration name or number");
        long long s = 0;
        unsigned long long u = 0;
        bool isUnsigned = false;
        if (!detail::readWholeNumber(v, ctx, s, u, isUnsigned)) return;
        if (isUnsigned ? !detail::fitsIn<Underlying>(u) : !detail::fitsIn<Underlying>(s))
            return ctx.error("number out of range");
        E value =
            static_cast<E>(isUnsigned ? static_cast<Underlying>(u) : static_cast<Underlying>(s));
        if (!names.empty()) {
            bool named = false;
            for (const auto& entry : names) named = named || entry.second == value;
            if (!named)
                return ctx.error("no value numbered " +
                                 (isUnsigned ? std::to_string(u) : std::to_string(s)) + known());
        }
        out = value;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& v, LoadContext& ctx) {
        std::size_t size = 0;
        if (!detail::arraySize(v, size)) return ctx.error("expected an array");
        out.clear();
        out.resize(size);  // sized first: deferred references point into stable elements
        for (std::size_t i = 0; i < size; ++i) {
            LoadPathScope at(ctx, std::to_string(i));
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldCodec<bool>::read(b, detail::element(v, i), ctx);
                out[i] = b;
            } else {
                FieldCodec<T>::read(out[i], detail::element(v, i), ctx);
            }
        }
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(std::array<T, N>& out, const Json& v, LoadContext& ctx) {
        std::size_t size = 0;
        if (!detail::arraySize(v, size) || size > N)
            return ctx.error("expected an array of at most " + std::to_string(N) + " entries");
        for (std::size_t i = 0; i < size; ++i) {
            LoadPathScope at(ctx, std::to_string(i));
            FieldCodec<T>::read(out[i], detail::element(v, i), ctx);
        }
    }
};

// References to objects of the same file: a path, resolved once the file is built.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        out.reset();
        if (detail::isNull(v)) return;
        const std::string* text = detail::stringOf(v);
        if (!text) return ctx.error("expected an object path such as \"/Canvas/Success\"");
        std::string path = *text;
        ctx.deferObject(path, [&out, &ctx, path](SceneObject* o) {
            (void)ctx;  // only the component case reports anything
            if constexpr (std::is_same_v<T, SceneObject>) {
                out.reset(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                out.reset(&o->transform());
            } else {
                T* c = o->getComponent<T>();
                if (!c)
                    ctx.error("object \"" + path + "\" has no " +
                              detail::typeNameOf(std::type_index(typeid(T))) + " component");
                out.reset(c);
            }
        });
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void read(TemplateRef& out, const Json& v, LoadContext& ctx);
};

// Named resources (textures, sprites, clips, sounds, meshes, materials).
template <class R>
struct FieldCodec<std::shared_ptr<R>,
                  std::enable_if_t<!std::is_same_v<std::remove_const_t<R>, Template>>> {
    static void read(std::shared_ptr<R>& out, const Json& v, LoadContext& ctx) {
        out.reset();
        if (detail::isNull(v)) return;
        out = std::static_pointer_cast<R>(
            detail::readResource(v, std::type_index(typeid(std::remove_const_t<R>)), ctx));
    }
};

/// Builds the field list of a record or component.
template <class T>
class FieldListBuilder {
public:
    explicit FieldListBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <class M>
    FieldListBuilder& field(const char* name, M T::*member) {
        fields_.push_back(FieldInfo{name, [member](void* owner, const Json& v, LoadContext& ctx) {
                                        FieldCodec<M>::read(static_cast<T*>(owner)->*member, v,
                                                            ctx);
                                    }});
        return *this;
    }
    /// A field with its own reader (for values that need more than a member assignment).
    FieldListBuilder& custom(const char* name,
                             std::function<void(T&, const Json&, LoadContext&)> read) {
        fields_.push_back(
            FieldInfo{name, [read = std::move(read)](void* owner, const Json& v, LoadContext& ctx) {
                          read(*static_cast<T*>(owner), v, ctx);
                      }});
        return *this;
    }

protected:
    std::vector<FieldInfo>& fields_;
};

}  // namespace dw
