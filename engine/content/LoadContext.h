#pragma once
// LoadContext: what a field reader may ask of the loader that is reading a scene or template
// file: report an error at the current JSON path, and resolve references once the whole file
// has been built.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Template.h"

namespace dw {

class SceneObject;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    /// Records an error at the current JSON path ("expected a number", ...).
    virtual void error(std::string message) = 0;
    /// Enters / leaves a member or an array element of the JSON being read, for error paths.
    virtual void pushPath(std::string segment) = 0;
    virtual void popPath() = 0;

    /// A reference to an object of the same file: "/Canvas/Success" in a scene, "AttackPoint"
    /// (below the root) or "/" (the root) in a template. `assign` runs after the whole file is
    /// built, before any hook, with the error path of the field; a path that names nothing is
    /// an error.
    virtual void deferObject(std::string path, std::function<void(SceneObject*)> assign) = 0;
    /// A template by name; nullptr (and an error) when there is none.
    virtual TemplateRef findTemplate(std::string_view name) = 0;
    /// A named resource of a C++ type; nullptr (and an error) when there is none.
    virtual std::shared_ptr<void> findResource(std::type_index type, std::string_view name) = 0;
};

/// Pushes a path segment for the lifetime of the scope.
class LoadPathScope {
public:
    LoadPathScope(LoadContext& ctx, std::string segment) : ctx_(ctx) {
        ctx_.pushPath(std::move(segment));
    }
    ~LoadPathScope() { ctx_.popPath(); }
    LoadPathScope(const LoadPathScope&) = delete;
    LoadPathScope& operator=(const LoadPathScope&) = delete;

private:
    LoadContext& ctx_;
};

}  // namespace dw
