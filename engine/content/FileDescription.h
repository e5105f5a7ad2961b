#pragma once
// FileDescription: a scene or template file read into plain descriptions of its objects, with
// every component type and field already looked up. It is read and checked once, then built
// any number of times (DescriptionBuilder) without going back to the text.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace dw {

enum class FileKind { Scene, Template };

struct FieldDescription {
    const FieldInfo* field = nullptr;
    const nlohmann::json* value = nullptr;  // points into FileDescription::document
    std::string jsonPath;
};

struct ComponentDescription {
    const ComponentInfo* info = nullptr;
    bool enabled = true;
    std::vector<FieldDescription> fields;
    std::string jsonPath;
};

struct ObjectDescription {
    std::string jsonPath;
    // What the file sets; on an instance of a template only these replace the template's values.
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool hasName = false;
    bool hasTag = false;
    bool hasLayer = false;
    bool hasActive = false;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    /// Set when the object is an instance of a template: the template builds it, then the
    /// values above, the components and the children here are added on top.
    std::string templateName;
    TemplateRef instanceOf;
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

struct FileDescription {
    FileKind kind = FileKind::Scene;
    std::string name;   // scene or template name
    std::string label;  // the file as shown in messages
    nlohmann::json document;
    /// A scene's root objects; a template has exactly one.
    std::vector<ObjectDescription> roots;
    std::vector<ContentError> errors;

    // What the file builds, for the limits of files that use it (ContentLimits).
    /// Objects it builds, its instances' trees included (counted up to just past the limit).
    std::size_t objectCount = 0;
    /// Templates nested in it: 0 without instances, 1 + the deepest of its instances' templates.
    int templateNesting = 0;
    /// The templates of its deepest instances, outermost first ("Ship -> Cannon"), for messages;
    /// long chains end in "...".
    std::string deepestChain;
    /// A template's root: its colliders (an instance adds its own to them).
    int rootColliders = 0;
    /// Past a limit: the file is not built, not even to be checked.
    bool overLimits = false;

    [[nodiscard]] bool usable() const noexcept { return errors.empty(); }
};

}  // namespace dw
