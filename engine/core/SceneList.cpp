/*
 * Builds scenes and templates by running stored callables against the runtime, and finds scenes by
 * name or bounds-checked position.
 */
#include "engine/core/SceneList.h"

#include "engine/core/Runtime.h"

namespace dw {

bool CodeScene::build(Runtime& runtime, std::string& error) const {
    // Calling an empty std::function would throw, so this case becomes an ordinary build failure.
    if (!builder_) {
        error = "scene \"" + name_ + "\" has no builder";
        return false;
    }
    builder_(runtime);
    return true;
}

int SceneList::indexOf(std::string_view name) const {
    for (int i = 0; i < size(); ++i) {
        // Among duplicate names, the earliest added wins.
        if (scenes_[static_cast<std::size_t>(i)]->name() == name) return i;
    }
    return -1;
}

// The pointer is borrowed: clear() may free its scene, whereas share() keeps it alive.
const Scene* SceneList::at(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return scenes_[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<const Scene> SceneList::share(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return scenes_[static_cast<std::size_t>(index)];
}

SceneObject* RecipeTemplate::build(Runtime& runtime, Transform* parent) const {
    SceneObject& root = runtime.createObject(name_, parent);
    // Without a recipe the result is a bare named object.
    if (recipe_) recipe_(root);
    return &root;
}

}  // namespace dw
