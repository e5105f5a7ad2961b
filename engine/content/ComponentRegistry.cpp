#include "engine/content/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace dw {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(ComponentInfo info) {
    if (const ComponentInfo* existing = find(info.name)) {
        if (existing->type != info.type) Log::error("Component type name \"{}\" registered twice", info.name);
        return;
    }
    types_.push_back(std::make_unique<ComponentInfo>(std::move(info)));
}

const ComponentInfo* ComponentRegistry::find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

const ComponentInfo* ComponentRegistry::find(std::type_index type) const {
    for (const auto& t : types_) {
        if (t->type == type) return t.get();
    }
    return nullptr;
}

std::vector<const ComponentInfo*> ComponentRegistry::all() const {
    std::vector<const ComponentInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

namespace detail {
std::string unqualifiedName(const char* qualified) {
    std::string_view s(qualified);
    std::size_t colon = s.rfind("::");
    return std::string(colon == std::string_view::npos ? s : s.substr(colon + 2));
}
}  // namespace detail

void readRecordFields(const std::vector<FieldInfo>& fields, void* owner, const Json& value, LoadContext& ctx,
                      std::string_view typeName) {
    if (!value.is_object()) return ctx.error("expected an object of " + std::string(typeName) + " fields");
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
            ctx.error("unknown field");
            continue;
        }
        found->read(owner, member, ctx);
    }
}

}  // namespace dw
