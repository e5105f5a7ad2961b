#include "engine/content/Resources.h"

#include <map>

namespace dw {
namespace {

struct Store {
    std::mutex mutex;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> items;
    std::vector<std::pair<std::type_index, Resources::Provider>> providers;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

void Resources::addErased(std::type_index type, std::string name, std::shared_ptr<void> resource) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.items[{type, std::move(name)}] = std::move(resource);
}

void Resources::addProviderErased(std::type_index type, Provider provider) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.providers.emplace_back(type, std::move(provider));
}

std::shared_ptr<void> Resources::getErased(std::type_index type, std::string_view name) {
    Store& s = store();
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
    return nullptr;
}

std::vector<std::string> Resources::namesErased(std::type_index type) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    for (const auto& [key, value] : s.items) {
        if (key.first == type) out.push_back(key.second);
    }
    return out;
}

void Resources::clearCache() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.items.clear();
}

}  // namespace dw
