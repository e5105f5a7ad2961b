/*
 * Turns JSON values into C++ field values and reports whatever does not fit through the
 * LoadContext. The small helpers in detail let the templates of the header query JSON without
 * seeing the library, and the codecs below them check a value's shape before assigning the result.
 * readRecordFields drives a record: it matches each JSON key to a registered field and calls that
 * field's reader, which may come back here for a nested record. LoadPathScope objects extend the
 * reported location while they live, so where one is created decides which element or key an error
 * names.
 */
#include "engine/content/FieldCodec.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"

namespace dw {
namespace detail {

bool isNull(const Json& v) {
    return v.is_null();
}

bool isNumber(const Json& v) {
    return v.is_number();
}

// The pointer leads into v itself, so it is good only while that JSON value lives unchanged.
const std::string* stringOf(const Json& v) {
    return v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
}

bool arraySize(const Json& v, std::size_t& size) {
    if (!v.is_array()) return false;
    size = v.size();
    return true;
}

// Indexing a const JSON array is unchecked: i must be below the size that arraySize gave.
const Json& element(const Json& v, std::size_t i) {
    return v[i];
}

bool readBool(const Json& v, LoadContext& ctx, bool& out) {
    if (!v.is_boolean()) {
        ctx.error("expected true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool readFloats(float* out, int count, int minCount, const Json& v, LoadContext& ctx) {
    const std::size_t size = v.is_array() ? v.size() : 0;
    if (!v.is_array() || size < static_cast<std::size_t>(minCount) ||
        size > static_cast<std::size_t>(count)) {
        ctx.error(minCount == count ? "expected an array of " + std::to_string(count) + " numbers"
                                    : "expected an array of " + std::to_string(minCount) + " to " +
                                          std::to_string(count) + " numbers");
        return false;
    }
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max());
    // Values gather here first so that a bad element leaves out untouched. The buffer holds four,
    // so count must not exceed 4.
    float read[4] = {};
    bool ok = true;
    for (std::size_t i = 0; i < size; ++i) {
        const Json& e = v[i];
        double d = e.is_number() ? e.get<double>() : 0.0;
        if (!e.is_number() || !std::isfinite(d) || std::fabs(d) > kLimit) {
            // The index joins the path only on failure, which spares good elements the string.
            // readNumber repeats the same tests and so reports the error, and the loop goes on to
            // report further bad elements too.
            LoadPathScope at(ctx, std::to_string(i));
            readNumber(e, ctx, kLimit, d);  // reports what is wrong
            ok = false;
            continue;
        }
        read[i] = static_cast<float>(d);
    }
    if (ok) {
        for (std::size_t i = 0; i < size; ++i) out[i] = read[i];
    }
    return ok;
}

bool readWholeNumber(const Json& v, LoadContext& ctx, long long& signedOut,
                     unsigned long long& unsignedOut, bool& isUnsigned) {
    isUnsigned = false;
    // Must come before the is_number_integer test, which is also true for unsigned values. A
    // parsed 5 leaves here as unsigned, -5 takes the signed branch, and 5.0 falls through to the
    // floating-point one and ends as signed 5.
    if (v.is_number_unsigned()) {
        isUnsigned = true;
        unsignedOut = v.get<unsigned long long>();
        return true;
    }
    if (v.is_number_integer()) {
        signedOut = v.get<long long>();
        return true;
    }
    if (!v.is_number()) {
        ctx.error("expected a whole number");
        return false;
    }
    double d = v.get<double>();
    // Infinity equals its own floor, so the finite test is needed besides the comparison; 2.5
    // fails because its floor is 2.
    if (!std::isfinite(d) || std::floor(d) != d) {
        ctx.error("expected a whole number");
        return false;
    }
    // 2^63 bounds what a long long holds; casting anything beyond it would be undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The bounds differ because -2^63 fits a long long and 2^63 does not. So 1e19 is refused here,
    // while the same number written out in digits arrives as unsigned and is accepted above.
    if (d < -kTwoTo63 || d >= kTwoTo63) {
        ctx.error("number out of range");
        return false;
    }
    signedOut = static_cast<long long>(d);
    return true;
}

bool readNumber(const Json& v, LoadContext& ctx, double limit, double& out) {
    if (!v.is_number()) {
        ctx.error("expected a number");
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        ctx.error("number out of range");
        return false;
    }
    out = d;
    return true;
}

std::string typeNameOf(std::type_index type) {
    if (const ComponentInfo* info = ComponentRegistry::instance().find(type)) return info->name;
    // Demangled once per type: records are read at every template built.
    static std::mutex mutex;
    static std::map<std::type_index, std::string> names;
    // Held until the name is copied out, since the lookup and the insertion share the static map.
    std::lock_guard lock(mutex);
    if (auto it = names.find(type); it != names.end()) return it->second;
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name if demangling fails. The demangled buffer is malloc'ed, so
    // it is copied here before being released with free.
    std::string name = (status == 0 && out) ? out : type.name();
    std::free(out);
    return names.emplace(type, unqualifiedName(name.c_str())).first->second;
}

std::shared_ptr<void> readResource(const Json& v, std::type_index type, LoadContext& ctx) {
    const std::string kind = Resources::kindOf(type);
    if (v.is_string()) return ctx.findResource(type, v.get_ref<const std::string&>());
    if (!v.is_object()) {
        ctx.error("expected a " + kind + " name, or {\"kind\": \"" + kind + "\", \"name\": ...}");
        return nullptr;
    }
    // Unknown keys are looked for before the name is required, so a misspelled "name" is reported
    // as the unknown key it is.
    for (const auto& [key, member] : v.items()) {
        if (key != "kind" && key != "name") {
            LoadPathScope at(ctx, key);
            ctx.error("unknown key (a resource has \"kind\" and \"name\")");
            return nullptr;
        }
    }
    auto name = v.find("name");
    if (name == v.end() || !name->is_string()) {
        ctx.error("expected \"name\": the name of a " + kind);
        return nullptr;
    }
    // The kind is optional, but if given it must match the kind of the field's type. This scope
    // closes before the one for "name" opens, so the two never stack in a path.
    if (auto k = v.find("kind"); k != v.end()) {
        LoadPathScope at(ctx, "kind");
        if (!k->is_string()) {
            ctx.error("expected a resource kind such as \"" + kind + "\"");
            return nullptr;
        }
        if (k->get_ref<const std::string&>() != kind) {
            ctx.error("this field takes a " + kind + ", not a " + k->get<std::string>());
            return nullptr;
        }
    }
    LoadPathScope at(ctx, "name");
    return ctx.findResource(type, name->get_ref<const std::string&>());
}

}  // namespace detail

void FieldCodec<std::string>::read(std::string& out, const Json& v, LoadContext& ctx) {
    if (!v.is_string()) return ctx.error("expected a string");
    out = v.get<std::string>();
}

void FieldCodec<Vec2>::read(Vec2& out, const Json& v, LoadContext& ctx) {
    float f[2];
    if (detail::readFloats(f, 2, 2, v, ctx)) out = {f[0], f[1]};
}

void FieldCodec<Vec3>::read(Vec3& out, const Json& v, LoadContext& ctx) {
    float f[3];
    if (detail::readFloats(f, 3, 3, v, ctx)) out = {f[0], f[1], f[2]};
}

void FieldCodec<Vec4>::read(Vec4& out, const Json& v, LoadContext& ctx) {
    // readFloats writes only as many elements as the array has, so [1, 0.5, 0] keeps the preset 1
    // as its fourth value.
    float f[4] = {0, 0, 0, 1};
    if (detail::readFloats(f, 4, 3, v, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quat>::read(Quat& out, const Json& v, LoadContext& ctx) {
    float f[3];
    if (detail::readFloats(f, 3, 3, v, ctx)) out = eulerToQuat({f[0], f[1], f[2]});
}

void FieldCodec<TemplateRef>::read(TemplateRef& out, const Json& v, LoadContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.error("expected a template name");
    out = ctx.findTemplate(v.get_ref<const std::string&>());
}

// Walks the JSON members rather than the field list, so a field the file leaves out keeps its
// present value and an empty object changes nothing. The owner must be of the type the fields were
// registered for, because their readers cast the void pointer back to it unchecked.
void readRecordFields(const std::vector<FieldInfo>& fields, void* owner, const Json& value,
                      LoadContext& ctx, std::string_view typeName) {
    if (!value.is_object())
        return ctx.error("expected an object of " + std::string(typeName) + " fields");
    for (const auto& [key, member] : value.items()) {
        const FieldInfo* found = nullptr;
        for (const FieldInfo& f : fields) {
            if (f.name == key) {
                found = &f;
                break;
            }
        }
        // Opened before the unknown-field check so that this error, too, carries the key in its
        // path. The loop then continues, and one pass reports every unknown field.
        LoadPathScope at(ctx, key);
        if (!found) {
            ctx.error("unknown field \"" + key + "\" of " + std::string(typeName));
            continue;
        }
        found->read(owner, member, ctx);
    }
}

}  // namespace dw
