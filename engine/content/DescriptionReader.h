#pragma once
// DescriptionReader: turns the JSON of a scene or template file into a FileDescription,
// checking its shape on the way: known keys, value types, known component types and fields,
// templates that exist and do not contain themselves, and the limits of ContentLimits (objects
// built, templates nested, colliders per object). Field values are checked later, when the
// description is first built (DescriptionBuilder::check).
//
//   scene file:    {"objects": [OBJECT, ...]}
//   template file: OBJECT (its root)
//   OBJECT:        {"name", "tag", "layer", "active", "transform": {"position", "rotation",
//                   "scale"}, "components": [{"type", "enabled", "fields": {...}}, ...],
//                   "children": [OBJECT, ...], "template": NAME}

#include <string>

#include "engine/content/FileDescription.h"

namespace dw {

class ContentLibrary;

class DescriptionReader {
public:
    /// Objects nested deeper than this are refused.
    static constexpr int kMaxObjectDepth = 64;

    DescriptionReader(FileDescription& out, ContentLibrary& library)
        : out_(out), library_(library) {}
    /// Reads out.document as out.kind says, adding what is wrong to out.errors.
    void read();

private:
    void readScene(const nlohmann::json& doc);
    void readObject(const nlohmann::json& v, const std::string& path, ObjectDescription& out,
                    int depth, bool isTemplateRoot);
    void readTransform(const nlohmann::json& v, const std::string& path, ObjectDescription& out);
    bool readVector(const nlohmann::json& v, const std::string& path, Vec3& out);
    void readComponent(const nlohmann::json& v, const std::string& path, ComponentDescription& out);
    void countObjects(const std::string& path, const ObjectDescription& object);
    void checkColliders(const std::string& path, const ObjectDescription& object,
                        bool isTemplateRoot);
    void error(const std::string& path, std::string message);

    FileDescription& out_;
    ContentLibrary& library_;
    bool tooManyObjects_ = false;
};

}  // namespace dw
