#pragma once
// Scene and SceneList: the scenes of the game by position and name. A scene knows how to build
// its objects; the runtime loads one at the end of the frame in which it was asked for.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class Runtime;

class Scene {
public:
    virtual ~Scene() = default;
    [[nodiscard]] virtual const std::string& name() const = 0;
    /// Builds the scene's objects inside a build scope. On failure returns false with `error`
    /// set; the runtime then throws away whatever was built, so no scene starts half-built.
    virtual bool build(Runtime& runtime, std::string& error) const = 0;
    /// Checks, before the current scene is unloaded, that the scene can be built (a scene file
    /// is read and checked here). On failure the current scene stays.
    virtual bool prepare(std::string& /*error*/) const { return true; }
};

/// A scene built by C++ code.
class CodeScene final : public Scene {
public:
    CodeScene(std::string name, std::function<void(Runtime&)> builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}
    [[nodiscard]] const std::string& name() const override { return name_; }
    bool build(Runtime& runtime, std::string& error) const override;

private:
    std::string name_;
    std::function<void(Runtime&)> builder_;
};

class SceneList {
public:
    void add(std::shared_ptr<const Scene> scene) { scenes_.push_back(std::move(scene)); }
    void add(std::string name, std::function<void(Runtime&)> builder) {
        add(std::make_shared<CodeScene>(std::move(name), std::move(builder)));
    }
    void clear() { scenes_.clear(); }
    [[nodiscard]] int size() const noexcept { return static_cast<int>(scenes_.size()); }
    /// Position of the scene of that name, or -1.
    [[nodiscard]] int indexOf(std::string_view name) const;
    /// The scene at `index`, or nullptr.
    [[nodiscard]] const Scene* at(int index) const;
    /// The same, shared: it stays alive while held, whatever becomes of the list.
    [[nodiscard]] std::shared_ptr<const Scene> share(int index) const;

private:
    std::vector<std::shared_ptr<const Scene>> scenes_;
};

}  // namespace dw
