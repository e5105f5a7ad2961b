#include "engine/content/FieldCodec.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"

namespace dw {
namespace detail {

bool readWholeNumber(const Json& v, LoadContext& ctx, long long& signedOut,
                     unsigned long long& unsignedOut, bool& isUnsigned) {
    isUnsigned = false;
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
    if (!std::isfinite(d) || std::floor(d) != d) {
        ctx.error("expected a whole number");
        return false;
    }
    // 2^63 bounds what a long long holds; casting anything beyond it would be undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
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
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : type.name();
    std::free(out);
    return unqualifiedName(name.c_str());
}

std::shared_ptr<void> readResource(const Json& v, std::type_index type, LoadContext& ctx) {
    const std::string kind = Resources::kindOf(type);
    if (v.is_string()) return ctx.findResource(type, v.get_ref<const std::string&>());
    if (!v.is_object()) {
        ctx.error("expected a " + kind + " name, or {\"kind\": \"" + kind + "\", \"name\": ...}");
        return nullptr;
    }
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
        LoadPathScope at(ctx, key);
        if (!found) {
            ctx.error("unknown field \"" + key + "\" of " + std::string(typeName));
            continue;
        }
        found->read(owner, member, ctx);
    }
}

}  // namespace dw
