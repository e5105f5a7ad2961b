#pragma once
// Resources: named resources (textures, sprites, clips, sounds, meshes, materials) by C++ type
// and name, process-wide. Modules add fixed ones at start-up and providers that make procedural
// ones on first request ("sand", "on", "bite", ...).
//
//   dw::Resources::add<Texture2D>("on", texture);
//   dw::Resources::addProvider<Mesh>([](std::string_view name) { return makePrimitive(name); });
//   std::shared_ptr<Texture2D> t = dw::Resources::get<Texture2D>("on");
//
// Scene files name a resource by its name alone (the field's C++ type tells the kind) or as
// {"kind": "texture", "name": "on"}; the kind of a type is its short name (see kindOf).
// Providers should be added from static initialisers, so a content check made before any
// renderer or audio device exists still finds the procedural resources.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace dw {

class Resources {
public:
    using Provider = std::function<std::shared_ptr<void>(std::string_view name)>;

    template <class T>
    static void add(std::string name, std::shared_ptr<T> resource) {
        addErased(std::type_index(typeid(T)), std::move(name),
                  std::static_pointer_cast<void>(std::move(resource)));
    }
    /// Asked, in the order added, for a name no fixed resource has; the first non-null wins
    /// and is kept under that name.
    template <class T>
    static void addProvider(std::function<std::shared_ptr<T>(std::string_view)> provider) {
        addProviderErased(std::type_index(typeid(T)),
                          [p = std::move(provider)](std::string_view n) {
                              return std::static_pointer_cast<void>(p(n));
                          });
    }
    /// nullptr when there is no such resource.
    template <class T>
    static std::shared_ptr<T> get(std::string_view name) {
        return std::static_pointer_cast<T>(getErased(std::type_index(typeid(T)), name));
    }
    /// Names of every resource of a type made or added so far.
    template <class T>
    static std::vector<std::string> names() {
        return namesErased(std::type_index(typeid(T)));
    }

    /// Names the kind of a resource type as scene files write it; only needed when the
    /// derived name (kindOf) does not fit.
    template <class T>
    static void addKind(std::string kind) {
        addKindErased(std::type_index(typeid(T)), std::move(kind));
    }
    /// The kind of a resource type: the one added with addKind, else the type's own name in
    /// lower case with the usual short forms (Texture2D "texture", AudioClip "sound",
    /// AnimationClip "clip", Sprite "sprite", Mesh "mesh", Material "material").
    [[nodiscard]] static std::string kindOf(std::type_index type);

    static void addKindErased(std::type_index type, std::string kind);
    static void addErased(std::type_index type, std::string name, std::shared_ptr<void> resource);
    static void addProviderErased(std::type_index type, Provider provider);
    static std::shared_ptr<void> getErased(std::type_index type, std::string_view name);
    static std::vector<std::string> namesErased(std::type_index type);
    /// Drops the fixed and made resources (providers stay); for tests.
    static void clearCache();
};

}  // namespace dw
