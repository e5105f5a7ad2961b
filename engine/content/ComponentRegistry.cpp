/*
 * Keeps one process-wide table of component types, searched by name or C++ type; types_ owns the
 * entries on the heap, so pointers in byName_ and with callers survive later additions.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace dw {

// Built on first use, so static registrations work in whatever order source files initialise.
ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(ComponentInfo info) {
    if (const ComponentInfo* existing = find(info.name)) {
        // Repeating the same type is silently ignored; the first entry stays either way.
        if (existing->type != info.type)
            Log::error("Component type name \"{}\" registered twice", info.name);
        return;
    }
    types_.push_back(std::make_unique<ComponentInfo>(std::move(info)));
    byName_.emplace(types_.back()->name, types_.back().get());
}

const ComponentInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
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
// "dw::StatusC" gives "StatusC"; a name without "::" is kept whole.
std::string unqualifiedName(const char* qualified) {
    std::string_view s(qualified);
    std::size_t colon = s.rfind("::");
    return std::string(colon == std::string_view::npos ? s : s.substr(colon + 2));
}
}  // namespace detail

}  // namespace dw
