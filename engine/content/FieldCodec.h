#pragma once
// FieldCodec<T>: how a field of C++ type T is read from its JSON value in a scene file.
//   numbers, bool, strings; Vec2/Vec3/Vec4 as [x, y, z(, w)]; Quat as Euler degrees [x, y, z];
//   enumerations by name (when registered with DW_ENUM) or number; records registered with
//   DW_RECORD as JSON objects; std::vector / std::array as arrays;
//   Ref<SceneObject>, Ref<Transform>, Ref<SomeComponent> as an object path "/A/B" (null: none);
//   TemplateRef as a template name; std::shared_ptr<Resource> as a resource name.

#include "engine/content/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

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

struct FieldInfo;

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

/// One field of a record or component.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, LoadContext& ctx)> read;
};

/// Reads every member of `value` into the record at `owner`; unknown members are errors.
void readRecordFields(const std::vector<FieldInfo>& fields, void* owner, const Json& value, LoadContext& ctx,
                      std::string_view typeName);

/// The general case reads a record registered with DW_RECORD (a JSON object of its fields);
/// the specialisations below handle every other kind of value.
template <class T, class Enable = void>
struct FieldCodec {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        if (!RecordFields<T>::registered()) return ctx.error("this field's type has no registered fields");
        readRecordFields(RecordFields<T>::fields(), &out, v, ctx, "record");
    }
};

template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        if (!v.is_boolean()) return ctx.error("expected true or false");
        out = v.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number()) return ctx.error("expected a whole number");
        double d = v.get<double>();
        if (std::floor(d) != d) return ctx.error("expected a whole number");
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.error("number out of range");
        out = static_cast<T>(d);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(T& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number()) return ctx.error("expected a number");
        out = v.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const Json& v, LoadContext& ctx) {
        if (!v.is_string()) return ctx.error("expected a string");
        out = v.get<std::string>();
    }
};

namespace detail {
template <int N>
bool readFloats(float* out, const Json& v, LoadContext& ctx, int minCount = N) {
    if (!v.is_array() || static_cast<int>(v.size()) < minCount || static_cast<int>(v.size()) > N) {
        ctx.error(minCount == N ? "expected an array of " + std::to_string(N) + " numbers"
                                : "expected an array of " + std::to_string(minCount) + " to " + std::to_string(N) +
                                      " numbers");
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            ctx.error("expected an array of numbers");
            return false;
        }
    }
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& out, const Json& v, LoadContext& ctx) {
        float f[2];
        if (detail::readFloats<2>(f, v, ctx)) out = {f[0], f[1]};
    }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& out, const Json& v, LoadContext& ctx) {
        float f[3];
        if (detail::readFloats<3>(f, v, ctx)) out = {f[0], f[1], f[2]};
    }
};
/// Vec4 is also the colour type: [r, g, b] reads with alpha 1.
template <>
struct FieldCodec<Vec4> {
    static void read(Vec4& out, const Json& v, LoadContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        if (detail::readFloats<4>(f, v, ctx, 3)) out = {f[0], f[1], f[2], f[3]};
    }
};
template <>
struct FieldCodec<Quat> {
    static void read(Quat& out, const Json& v, LoadContext& ctx) {
        float f[3];
        if (detail::readFloats<3>(f, v, ctx)) out = eulerToQuat({f[0], f[1], f[2]});
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Json& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::values();
        if (v.is_string()) {
            for (const auto& [name, value] : names) {
                if (name == v.get<std::string>()) {
                    out = value;
                    return;
                }
            }
            std::string known;
            for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + name;
            return ctx.error("unknown value \"" + v.get<std::string>() + "\"" +
                             (known.empty() ? "" : " (expected one of " + known + ")"));
        }
        if (v.is_number_integer()) {
            out = static_cast<E>(v.get<long long>());
            return;
        }
        ctx.error("expected an enumeration name or number");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return ctx.error("expected an array");
        out.clear();
        out.resize(v.size());  // sized first: deferred references point into stable elements
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadPathScope at(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<T>::read(out[i], v[i], ctx);
        }
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(std::array<T, N>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array() || v.size() > N) return ctx.error("expected an array of at most " + std::to_string(N));
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadPathScope at(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<T>::read(out[i], v[i], ctx);
        }
    }
};

// References to objects of the same file: a path, resolved once the file is built.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_string()) return ctx.error("expected an object path such as \"/Canvas/Success\"");
        std::string path = v.get<std::string>();
        ctx.deferObject(path, [&out, &ctx, path](SceneObject* o) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                out.reset(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                out.reset(&o->transform());
            } else {
                T* c = o->getComponent<T>();
                if (!c) ctx.error("object \"" + path + "\" has no component of the referenced type");
                out.reset(c);
            }
        });
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void read(TemplateRef& out, const Json& v, LoadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_string()) return ctx.error("expected a template name");
        out = ctx.findTemplate(v.get<std::string>());
    }
};

// Named resources (textures, sprites, clips, sounds, meshes, materials).
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<!std::is_same_v<std::remove_const_t<R>, Template>>> {
    static void read(std::shared_ptr<R>& out, const Json& v, LoadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        std::string name;
        if (v.is_string()) name = v.get<std::string>();
        else if (v.is_object() && v.contains("name") && v["name"].is_string()) name = v["name"].get<std::string>();
        else return ctx.error("expected a resource name");
        out = std::static_pointer_cast<R>(ctx.findResource(std::type_index(typeid(std::remove_const_t<R>)), name));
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
                                        FieldCodec<M>::read(static_cast<T*>(owner)->*member, v, ctx);
                                    }});
        return *this;
    }
    /// A field with its own reader (for values that need more than a member assignment).
    FieldListBuilder& custom(const char* name, std::function<void(T&, const Json&, LoadContext&)> read) {
        fields_.push_back(FieldInfo{name, [read = std::move(read)](void* owner, const Json& v, LoadContext& ctx) {
                                        read(*static_cast<T*>(owner), v, ctx);
                                    }});
        return *this;
    }

protected:
    std::vector<FieldInfo>& fields_;
};

}  // namespace dw
