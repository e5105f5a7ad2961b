/*
 * Holds the process-wide store behind the typed templates of the header, with resources erased to
 * shared_ptr<void> under their type and name. A lookup tries the stored items first, then the
 * providers of that type, and stores what a provider makes. The type in the key is what makes the
 * cast back to T valid, so an erased call must pass the type the pointer really has. One mutex
 * guards all the maps and the provider list.
 */
#include "engine/content/Resources.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <map>

namespace dw {
namespace {

struct Store {
    std::mutex mutex;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> items;
    std::vector<std::pair<std::type_index, Resources::Provider>> providers;
    std::map<std::type_index, std::string> kinds;
};

// Built on first use, so static initialisers in other files can register resources whatever order
// they run in.
Store& store() {
    static Store s;
    return s;
}

std::string unqualifiedTypeName(std::type_index type) {
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : type.name();
    // __cxa_demangle returns a malloc'd buffer, or null on failure, which free accepts.
    std::free(out);
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// dw::Texture2D loses its namespace and maps to "texture"; a type outside the table, say
// dw::FontFace, becomes "fontface".
std::string derivedKind(std::type_index type) {
    static const std::map<std::string, std::string, std::less<>> kShortForms = {
        {"Texture2D", "texture"},  {"Texture", "texture"}, {"AudioClip", "sound"},
        {"AnimationClip", "clip"}, {"Sprite", "sprite"},   {"Mesh", "mesh"},
        {"Material", "material"},
    };
    std::string name = unqualifiedTypeName(type);
    if (auto it = kShortForms.find(name); it != kShortForms.end()) return it->second;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

}  // namespace

void Resources::addKindErased(std::type_index type, std::string kind) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Assignment, so an added kind also replaces one that kindOf() has already derived and kept.
    s.kinds[type] = std::move(kind);
}

std::string Resources::kindOf(std::type_index type) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (auto it = s.kinds.find(type); it != s.kinds.end()) return it->second;
    // Kept, so reading a field of the type (at every template built) demangles no more.
    return s.kinds.emplace(type, derivedKind(type)).first->second;
}

void Resources::addErased(std::type_index type, std::string name, std::shared_ptr<void> resource) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // A second resource of the same type and name replaces the first in the store; whoever already
    // holds the old one keeps it alive.
    s.items[{type, std::move(name)}] = std::move(resource);
}

void Resources::addProviderErased(std::type_index type, Provider provider) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.providers.emplace_back(type, std::move(provider));
}

std::shared_ptr<void> Resources::getErased(std::type_index type, std::string_view name) {
    Store& s = store();
    // Copies of the providers, because once the lock is released another call may add one and move
    // the elements of the list.
    std::vector<Provider> candidates;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.items.find(std::make_pair(type, std::string(name)));
        if (it != s.items.end()) return it->second;
        for (const auto& [t, p] : s.providers) {
            if (t == type) candidates.push_back(p);
        }
    }
    // Providers run unlocked: they may ask for other resources.
    for (const Provider& p : candidates) {
        if (auto made = p(name)) {
            std::lock_guard lock(s.mutex);
            s.items[{type, std::string(name)}] = made;
            return made;
        }
    }
    // A miss is not stored, so the providers are asked again next time and one added later can
    // still supply the name.
    return nullptr;
}

std::vector<std::string> Resources::namesErased(std::type_index type) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    // The map is ordered by type and then name, so the names come out sorted.
    for (const auto& [key, value] : s.items) {
        if (key.first == type) out.push_back(key.second);
    }
    return out;
}

void Resources::clearCache() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Registered kinds stay as well as providers, and a resource still held elsewhere lives on.
    s.items.clear();
}

}  // namespace dw
