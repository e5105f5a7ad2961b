#pragma once
// Template: a recipe that builds a fresh object tree (the game's prefabs). Templates come from
// template files (engine/content) or from C++ recipes (tests, procedural content).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace dw {

class Runtime;
class SceneObject;
class Transform;

class Template {
public:
    virtual ~Template() = default;
    [[nodiscard]] virtual const std::string& name() const = 0;
    /// Builds the tree below `parent` (or at the root) and returns its root, or nullptr with a
    /// log line. Called inside a build scope: no lifecycle hook runs until the tree is whole.
    virtual SceneObject* build(Runtime& runtime, Transform* parent) const = 0;
};

using TemplateRef = std::shared_ptr<const Template>;

/// A template written in C++: makes a root object named after the template and hands it to the
/// recipe, which adds components and children.
class RecipeTemplate final : public Template {
public:
    RecipeTemplate(std::string name, std::function<void(SceneObject& root)> recipe)
        : name_(std::move(name)), recipe_(std::move(recipe)) {}
    [[nodiscard]] const std::string& name() const override { return name_; }
    SceneObject* build(Runtime& runtime, Transform* parent) const override;

private:
    std::string name_;
    std::function<void(SceneObject&)> recipe_;
};

inline TemplateRef makeRecipe(std::string name, std::function<void(SceneObject& root)> recipe) {
    return std::make_shared<RecipeTemplate>(std::move(name), std::move(recipe));
}

}  // namespace dw
