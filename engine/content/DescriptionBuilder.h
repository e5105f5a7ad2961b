#pragma once
// DescriptionBuilder: builds the objects of a FileDescription into a runtime and resolves the
// references between them; the LoadContext the field readers talk to. It works inside the
// runtime's current build scope, so no lifecycle hook runs before the whole file is built.
//
// References to objects are paths from the top of the file: in a scene "/Canvas/Success"
// (the first part names a root object of the scene), in a template "AttackPoint/Muzzle" from
// the template's root, and "/" for the root itself; the leading "/" is optional in both.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/FileDescription.h"
#include "engine/content/LoadContext.h"
#include "engine/core/BlockPool.h"

namespace dw {

class ContentLibrary;
class Runtime;
class SceneObject;
class Transform;

class DescriptionBuilder final : public LoadContext {
public:
    /// More errors than this from one file are counted, not kept.
    static constexpr std::size_t kMaxErrors = 200;

    /// `checking`: also look for what only a first build can see (duplicate paths, templates
    /// referenced by fields that have errors of their own).
    DescriptionBuilder(const FileDescription& description, ContentLibrary& library, bool checking);

    /// Builds every root object of a scene. False if anything was wrong.
    bool buildScene(Runtime& runtime);
    /// Builds a template's tree below `parent`; nullptr if anything was wrong.
    SceneObject* buildTemplate(Runtime& runtime, Transform* parent);
    [[nodiscard]] const std::vector<ContentError>& errors() const noexcept { return errors_; }

    /// Builds the description once, in a runtime of its own, throws the result away and
    /// returns every error found.
    static std::vector<ContentError> check(const FileDescription& description,
                                           ContentLibrary& library);

    // LoadContext
    void error(std::string message) override;
    void pushPath(std::string segment) override;
    void popPath() override;
    void deferObject(std::string path, std::function<void(SceneObject*)> assign) override;
    TemplateRef findTemplate(std::string_view name) override;
    std::shared_ptr<void> findResource(std::type_index type, std::string_view name) override;

private:
    struct Deferred {
        std::string path;
        std::string jsonPath;
        std::function<void(SceneObject*)> assign;
    };
    struct Built {
        SceneObject* object;
        const std::string* jsonPath;
    };

    void buildRoots(Runtime& runtime, Transform* parent);
    SceneObject* buildObject(const ObjectDescription& d, Transform* parent);
    void buildComponent(SceneObject& object, const ComponentDescription& d);
    void resolveReferences();
    SceneObject* resolve(std::string_view path);
    void checkDuplicatePaths();
    [[nodiscard]] std::string displayPath(const SceneObject& o) const;
    [[nodiscard]] std::string currentPath() const;
    void errorAt(const std::string& jsonPath, std::string message);

    const FileDescription& description_;
    ContentLibrary& library_;
    bool checking_;
    Runtime* runtime_ = nullptr;
    // Pooled: a builder is made for every template instantiated.
    PoolVector<SceneObject*> roots_;
    std::unordered_map<std::string_view, SceneObject*> rootsByName_;
    const std::string* base_ = nullptr;  // JSON path of the field being read
    PoolVector<std::string> stack_;      // members and elements below it
    PoolVector<Deferred> deferred_;
    std::vector<Built> built_;  // checking only
    std::vector<ContentError> errors_;
    std::size_t droppedErrors_ = 0;
};

}  // namespace dw
