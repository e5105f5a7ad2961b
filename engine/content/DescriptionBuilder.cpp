/*
 * Turns a description into live objects in two passes: the tree is created and its component
 * fields read, then the object paths queued on the way are resolved, as a path may name an object
 * built later. Field readers call back through LoadContext to report errors, find templates and
 * resources, and queue paths. base_ and stack_ track where in the JSON the reading stands, so
 * errors get their path without the reader knowing it. Errors gather in errors_ without stopping
 * the build and turn into failure at the end. Roots and errors are not reset, so a builder serves
 * one build.
 */
#include "engine/content/DescriptionBuilder.h"

#include <algorithm>
#include <exception>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"

namespace dw {

DescriptionBuilder::DescriptionBuilder(const FileDescription& description, ContentLibrary& library,
                                       bool checking)
    : description_(description), library_(library), checking_(checking) {}

std::vector<ContentError> DescriptionBuilder::check(const FileDescription& description,
                                                    ContentLibrary& library) {
    Runtime scratch;
    DescriptionBuilder builder(description, library, true);
    scratch.beginBuild();
    if (description.kind == FileKind::Scene)
        builder.buildScene(scratch);
    else
        builder.buildTemplate(scratch, nullptr);
    scratch.endBuild(false);  // nothing in it was ever awoken
    return builder.errors_;
}

// Objects already built stay in the runtime when this returns false; nothing here removes them, so
// that falls to the caller.
bool DescriptionBuilder::buildScene(Runtime& runtime) {
    buildRoots(runtime, nullptr);
    return errors_.empty();
}

SceneObject* DescriptionBuilder::buildTemplate(Runtime& runtime, Transform* parent) {
    buildRoots(runtime, parent);
    return errors_.empty() && !roots_.empty() ? roots_.front() : nullptr;
}

void DescriptionBuilder::buildRoots(Runtime& runtime, Transform* parent) {
    runtime_ = &runtime;
    roots_.reserve(description_.roots.size());
    for (const ObjectDescription& d : description_.roots) roots_.push_back(buildObject(d, parent));
    if (description_.kind == FileKind::Scene) {
        for (SceneObject* root : roots_)
            rootsByName_.emplace(root->name(), root);  // the first of a name wins
    }
    resolveReferences();
    if (checking_) checkDuplicatePaths();
    // Added directly, since errorAt would count it as one more dropped error. With 230 errors the
    // list holds 200 and then "... and 30 more errors".
    if (droppedErrors_ > 0)
        errors_.push_back(
            {description_.label, "", "... and " + std::to_string(droppedErrors_) + " more errors"});
}

// The file's values are laid over what the template built: one that is absent leaves the
// template's as it is. Components and children are added once the template's own tree exists.
SceneObject* DescriptionBuilder::buildObject(const ObjectDescription& d, Transform* parent) {
    SceneObject* o = nullptr;
    if (d.instanceOf) {
        try {
            o = d.instanceOf->build(*runtime_, parent);
        } catch (const std::exception& e) {
            errorAt(d.jsonPath + "/template",
                    std::string("template could not be built: ") + e.what());
        }
        if (!o)
            errorAt(d.jsonPath + "/template",
                    "template \"" + d.templateName + "\" could not be built");
    }
    // An object whose template failed stands in as an empty one, so the rest can still be checked.
    if (!o)
        o = &runtime_->createObject(d.name, parent);
    else if (d.hasName)
        o->setName(d.name);
    // Only objects the file itself describes are recorded, not those inside an instance. The path
    // is a pointer into the description, which has to outlive the builder.
    if (checking_) built_.push_back({o, &d.jsonPath});

    if (d.hasTag) o->setTag(d.tag);
    if (d.hasLayer) o->setLayer(d.layer);
    Transform& t = o->transform();
    if (d.position) t.setLocalPosition(*d.position);
    if (d.rotation) t.setLocalRotation(*d.rotation);
    if (d.scale) t.setLocalScale(*d.scale);
    for (const ComponentDescription& c : d.components) buildComponent(*o, c);
    for (const ObjectDescription& child : d.children) buildObject(child, &t);
    if (d.hasActive) o->setActive(d.active);
    return o;
}

void DescriptionBuilder::buildComponent(SceneObject& object, const ComponentDescription& d) {
    Component* c = nullptr;
    try {
        c = &d.info->create(object);
    } catch (const std::exception& e) {
        return errorAt(d.jsonPath, "component " + d.info->name + " could not be made: " + e.what());
    }
    if (!d.enabled) c->setEnabled(false);
    // Some components keep their fields in another object, and the readers then get that object's
    // address. The pointer is untyped, so the readers must belong to the same ComponentInfo.
    void* owner = d.info->fieldOwner ? d.info->fieldOwner(*c) : c;
    for (const FieldDescription& f : d.fields) {
        base_ = &f.jsonPath;
        // A reader that threw between pushPath and popPath leaves segments behind; clearing keeps
        // them out of the next field's error paths.
        stack_.clear();
        // A field's own reader may throw on a value it did not expect; that is the file's
        // fault and is reported as such instead of ending the game.
        try {
            f.field->read(owner, *f.value, *this);
        } catch (const std::exception& e) {
            error(std::string("could not be read: ") + e.what());
        }
    }
    base_ = nullptr;
    stack_.clear();
}

void DescriptionBuilder::resolveReferences() {
    for (Deferred& d : deferred_) {
        // The path saved by deferObject is already complete, elements included, so it serves as
        // base_ with nothing on stack_.
        base_ = &d.jsonPath;
        stack_.clear();
        SceneObject* target = resolve(d.path);
        if (!target) {
            error("no object at \"" + d.path + "\"");
            continue;
        }
        try {
            d.assign(target);
        } catch (const std::exception& e) {
            error(std::string("could not be resolved: ") + e.what());
        }
    }
    deferred_.clear();
    base_ = nullptr;
}

SceneObject* DescriptionBuilder::resolve(std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    // A lone "/" is empty by now and passes: it means the root in a template, while in a scene it
    // is looked up as a root's name. "A//B" and "A/" are refused.
    if (path.find("//") != std::string_view::npos || path.ends_with('/')) return nullptr;
    if (description_.kind == FileKind::Template) {
        if (roots_.empty()) return nullptr;
        if (path.empty()) return roots_.front();
        Transform* t = roots_.front()->transform().find(path);
        return t ? &t->object() : nullptr;
    }
    std::size_t slash = path.find('/');
    // "Canvas/Success" is split at the first slash into the root "Canvas" and the rest to search
    // below it. Without a slash, npos makes substr take the whole path.
    auto root = rootsByName_.find(path.substr(0, slash));
    if (root == rootsByName_.end()) return nullptr;
    if (slash == std::string_view::npos) return root->second;
    Transform* t = root->second->transform().find(path.substr(slash + 1));
    return t ? &t->object() : nullptr;
}

// Works on the live children, so a child added by the file that clashes with one from the template
// is found too. Levels deeper inside an instance are left out, as only its top object is in
// built_.
void DescriptionBuilder::checkDuplicatePaths() {
    std::unordered_map<const SceneObject*, const std::string*> jsonPaths;
    for (const Built& b : built_) jsonPaths.emplace(b.object, b.jsonPath);
    auto report = [&](const auto& siblings, const std::string& parentJsonPath) {
        std::unordered_map<std::string_view, const SceneObject*> seen;
        for (const SceneObject* o : siblings) {
            if (seen.emplace(o->name(), o).second) continue;
            auto at = jsonPaths.find(o);
            // An object that came from inside a template has no JSON path in this file, so its
            // parent's is used.
            errorAt(
                at != jsonPaths.end() ? *at->second : parentJsonPath,
                "duplicate path \"" + displayPath(*o) + "\": sibling objects need distinct names");
        }
    };
    if (description_.kind == FileKind::Scene) report(roots_, "");
    for (const Built& b : built_) {
        std::vector<SceneObject*> children;
        for (Transform* c : b.object->transform().children()) children.push_back(&c->object());
        report(children, *b.jsonPath);
    }
}

std::string DescriptionBuilder::displayPath(const SceneObject& o) const {
    std::string p = o.path();
    if (description_.kind == FileKind::Template && !roots_.empty()) {
        // Paths in a template start below its root.
        std::size_t rootLength = roots_.front()->path().size();
        // With a root path of "/Ship", "/Ship/Cannon" becomes "/Cannon" and the root itself "/".
        p = p.size() > rootLength ? p.substr(rootLength) : "/";
    }
    return p;
}

// --- LoadContext -----------------------------------------------------------------------------

std::string DescriptionBuilder::currentPath() const {
    // With base_ "/objects/0/components/1/fields/path" and "[3]" and "x" on stack_ this gives
    // "/objects/0/components/1/fields/path/3/x".
    std::string p = base_ ? *base_ : std::string();
    for (const std::string& s : stack_) {
        // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict on "/" + string.
        p += '/';
        // Readers written before paths were pointers may still say "[3]" for an element.
        if (s.size() > 2 && s.front() == '[' && s.back() == ']')
            p.append(s, 1, s.size() - 2);
        else
            p += jsonPointerSegment(s);
    }
    return p;
}

void DescriptionBuilder::errorAt(const std::string& jsonPath, std::string message) {
    if (errors_.size() >= kMaxErrors) {
        ++droppedErrors_;
        return;
    }
    errors_.push_back({description_.label, jsonPath, std::move(message)});
}

void DescriptionBuilder::error(std::string message) {
    errorAt(currentPath(), std::move(message));
}

void DescriptionBuilder::pushPath(std::string segment) {
    stack_.push_back(std::move(segment));
}

void DescriptionBuilder::popPath() {
    if (!stack_.empty()) stack_.pop_back();
}

void DescriptionBuilder::deferObject(std::string path, std::function<void(SceneObject*)> assign) {
    // currentPath is taken now because base_ and stack_ will have moved on when the path is
    // resolved.
    deferred_.push_back({std::move(path), currentPath(), std::move(assign)});
}

TemplateRef DescriptionBuilder::findTemplate(std::string_view name) {
    std::string why;
    // While checking, a template file referenced here must be usable, so a broken one stops
    // this file from loading rather than failing later in the middle of play, and one that would
    // instantiate itself (a creature whose blow is the creature) is refused before it can stall
    // the game.
    TemplateRef t =
        checking_ ? library_.templateForReference(name, why) : library_.findTemplate(name, why);
    if (!t) error(why);
    return t;
}

std::shared_ptr<void> DescriptionBuilder::findResource(std::type_index type,
                                                       std::string_view name) {
    // The type picks the kind of resource to search, and the caller must cast the untyped pointer
    // back to that same type.
    std::shared_ptr<void> r = Resources::getErased(type, name);
    if (!r) error("no " + Resources::kindOf(type) + " named \"" + std::string(name) + "\"");
    return r;
}

}  // namespace dw
