/*
 * Walks the JSON of one scene or template and fills the FileDescription that holds it, checking
 * keys, types and ranges on the way. An error is noted with its JSON path and the walk goes on
 * where it can, so one reading can find many. For each object the template comes first, since the
 * counts and the fallback name depend on it, then components, colliders and children. Totals
 * across files come from numbers stored in the templates' descriptions, so their trees are not
 * walked here. Field values stay pointers into the document, which must live and stay unchanged as
 * long as the description is used.
 */
#include "engine/content/DescriptionReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/FileTemplate.h"
#include "engine/content/NameSuggestion.h"

namespace dw {
namespace {

using Json = nlohmann::json;

// "comment" is listed so that it is accepted, though nothing here reads it; a transform has no
// such key.
const std::vector<std::string_view> kObjectKeys = {
    "name", "tag", "layer", "active", "transform", "components", "children", "template", "comment"};
const std::vector<std::string_view> kComponentKeys = {"type", "enabled", "fields", "comment"};
const std::vector<std::string_view> kTransformKeys = {"position", "rotation", "scale"};
const std::vector<std::string_view> kSceneKeys = {"objects", "comment"};

bool isOneOf(const std::string& key, const std::vector<std::string_view>& keys) {
    for (std::string_view k : keys) {
        if (k == key) return true;
    }
    return false;
}

std::string member(const std::string& path, const std::string& key) {
    return path + "/" + jsonPointerSegment(key);
}

// The description of an instance's template when it is read from a file (templates written in
// C++ count as one object, with nothing nested).
const FileDescription* fileOf(const TemplateRef& t) {
    // Null also for a null template, since dynamic_cast passes it through. Callers then count one
    // object with no nesting and no colliders inside.
    const auto* file = dynamic_cast<const FileTemplate*>(t.get());
    return file && file->isLoaded() ? &file->description() : nullptr;
}

// "Ship -> Cannon -> Shell": the instance's template, then the deepest chain inside it.
std::string nestingChain(const std::string& first, const FileDescription& inner) {
    constexpr std::size_t kShown = 6;
    if (inner.deepestChain.empty()) return first;
    std::string chain = first + " -> " + inner.deepestChain;
    std::size_t arrows = 0;
    for (std::size_t at = chain.find(" -> "); at != std::string::npos;
         at = chain.find(" -> ", at + 4)) {
        // Six names are shown: A to H become "A -> B -> C -> D -> E -> F -> ...", while a chain of
        // exactly six stays whole. Stored chains are cut the same way, so the text stays short at
        // any depth.
        if (++arrows == kShown) return chain.substr(0, at) + " -> ...";
    }
    return chain;
}

}  // namespace

void DescriptionReader::error(const std::string& path, std::string message) {
    out_.errors.push_back({out_.label, path, std::move(message)});
}

void DescriptionReader::read() {
    const Json& doc = out_.document;
    if (out_.kind == FileKind::Scene) return readScene(doc);
    if (!doc.is_object())
        return error("", "expected a template: an object with \"name\", \"components\", ...");
    out_.roots.emplace_back();
    readObject(doc, "", out_.roots.back(), 0, true);
}

void DescriptionReader::readScene(const Json& doc) {
    if (!doc.is_object()) return error("", "expected a scene: an object with \"objects\": [...]");
    for (const auto& [key, value] : doc.items()) {
        if (!isOneOf(key, kSceneKeys))
            error(member("", key), "unknown key \"" + key + "\"" + didYouMean(key, kSceneKeys));
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) return;  // an empty scene
    if (!objects->is_array()) return error("/objects", "expected an array of objects");
    // Sized once so that the references given to readObject stay valid; a broken object keeps its
    // slot, so roots[i] matches /objects/i.
    out_.roots.resize(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) {
        readObject((*objects)[i], "/objects/" + std::to_string(i), out_.roots[i], 0, false);
    }
}

// A wrong member is reported and left at its default while the others are still read; a value that
// is not an object, or one too deep, ends the reading of this object.
void DescriptionReader::readObject(const Json& v, const std::string& path, ObjectDescription& out,
                                   int depth, bool isTemplateRoot) {
    out.jsonPath = path;
    if (!v.is_object()) return error(path, "expected an object with \"name\", \"components\", ...");
    // Roots have depth 0, so an object at kMaxObjectDepth is read and its children are refused.
    // This bounds the recursion; only levels written in this file count.
    if (depth > kMaxObjectDepth)
        return error(path,
                     "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    for (const auto& [key, value] : v.items()) {
        if (!isOneOf(key, kObjectKeys))
            error(member(path, key), "unknown key \"" + key + "\"" + didYouMean(key, kObjectKeys));
    }

    if (auto t = v.find("template"); t != v.end()) {
        if (isTemplateRoot) {
            error(path + "/template",
                  "a template's root cannot be an instance of another template");
        } else if (!t->is_string()) {
            error(path + "/template", "expected a template name");
        } else {
            out.templateName = t->get<std::string>();
            std::string why;
            out.instanceOf = library_.templateForInstance(out.templateName, why);
            // Without a reason the template is simply not read yet: the file is read again after
            // it.
            if (!out.instanceOf && !why.empty()) error(path + "/template", why);
            if (const FileDescription* inner = fileOf(out.instanceOf)) {
                // A Cannon file without instances has nesting 0, a Ship holding it gets 1, and a
                // scene with that Ship 2. Sixteen passes; seventeen is an error.
                const int nesting = inner->templateNesting + 1;
                if (nesting > ContentLimits::kMaxTemplateNesting) {
                    error(path + "/template",
                          "templates nested " + std::to_string(nesting) + " deep here (" +
                              nestingChain(out.templateName, *inner) + "), more than the " +
                              std::to_string(ContentLimits::kMaxTemplateNesting) + " allowed");
                    out_.overLimits = true;
                }
                if (nesting > out_.templateNesting) {
                    out_.templateNesting = nesting;
                    out_.deepestChain = nestingChain(out.templateName, *inner);
                }
            }
        }
    }
    // Comes after the lookup because an instance adds its whole tree, and before the children,
    // which count themselves.
    countObjects(path, out);
    const bool isInstance = !out.templateName.empty();

    if (auto n = v.find("name"); n != v.end()) {
        if (!n->is_string() || n->get_ref<const std::string&>().empty()) {
            error(path + "/name", "expected a name (a non-empty string)");
        } else if (n->get_ref<const std::string&>().find('/') != std::string::npos) {
            error(path + "/name",
                  "a name cannot contain \"/\" (it separates the parts of object paths)");
        } else {
            out.name = n->get<std::string>();
            out.hasName = true;
        }
    } else if (isTemplateRoot) {
        out.name =
            out_.name;  // a template's root is named after the template unless it says otherwise
    } else if (!isInstance) {
        error(path, "expected \"name\"");
    }
    // hasName stays false, so the builder keeps the name the template's root has; this one is used
    // only for the empty object that stands in when the template fails.
    if (!out.hasName && isInstance) out.name = out.templateName;

    if (auto t = v.find("tag"); t != v.end()) {
        if (!t->is_string()) {
            error(path + "/tag", "expected a tag (a string)");
        } else {
            out.tag = t->get<std::string>();
            out.hasTag = true;
        }
    }
    if (auto l = v.find("layer"); l != v.end()) {
        // The type test has to come first, as get would throw on a string. Reading as long long
        // lets a number too large for int fail the range instead of wrapping into it; 31 passes,
        // 32 and 2.0 do not.
        if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() > 31) {
            error(path + "/layer", "expected a layer number from 0 to 31");
        } else {
            out.layer = l->get<int>();
            out.hasLayer = true;
        }
    }
    if (auto a = v.find("active"); a != v.end()) {
        if (!a->is_boolean()) {
            error(path + "/active", "expected true or false");
        } else {
            out.active = a->get<bool>();
            out.hasActive = true;
        }
    }
    if (auto t = v.find("transform"); t != v.end()) readTransform(*t, path + "/transform", out);

    if (auto c = v.find("components"); c != v.end()) {
        if (!c->is_array()) {
            error(path + "/components", "expected an array of components");
        } else {
            out.components.resize(c->size());
            for (std::size_t i = 0; i < c->size(); ++i) {
                readComponent((*c)[i], path + "/components/" + std::to_string(i),
                              out.components[i]);
            }
            // A slot without info is a component that could not be read, and must go before
            // checkColliders and the builder, which use info without a test. With component 0
            // dropped, component 1 moves to the front but its jsonPath still ends in
            // /components/1.
            std::erase_if(out.components,
                          [](const ComponentDescription& d) { return d.info == nullptr; });
        }
    }
    checkColliders(path, out, isTemplateRoot);
    if (auto c = v.find("children"); c != v.end()) {
        if (!c->is_array()) {
            error(path + "/children", "expected an array of objects");
        } else {
            out.children.resize(c->size());
            for (std::size_t i = 0; i < c->size(); ++i) {
                readObject((*c)[i], path + "/children/" + std::to_string(i), out.children[i],
                           depth + 1, false);
            }
        }
    }
}

void DescriptionReader::countObjects(const std::string& path, const ObjectDescription& object) {
    const FileDescription* inner = fileOf(object.instanceOf);
    // An instance is its template's tree; counting stops just past the limit, so nothing adds up
    // to overflow however the templates multiply.
    std::size_t built = inner ? std::max<std::size_t>(inner->objectCount, 1) : 1;
    // At 19990 objects an instance of 50 gives min(20040, 20001) = 20001, just enough to be over
    // the limit.
    out_.objectCount = std::min(out_.objectCount + built, ContentLimits::kMaxObjectsPerFile + 1);
    // The count stays at 20001 from there on, so without the flag each further object would repeat
    // the error.
    if (out_.objectCount > ContentLimits::kMaxObjectsPerFile && !tooManyObjects_) {
        tooManyObjects_ = true;
        out_.overLimits = true;
        error(path, "more than " + std::to_string(ContentLimits::kMaxObjectsPerFile) +
                        " objects are built from this file by here (the most one scene or "
                        "template may build)");
    }
}

void DescriptionReader::checkColliders(const std::string& path, const ObjectDescription& object,
                                       bool isTemplateRoot) {
    const FileDescription* inner = fileOf(object.instanceOf);
    // The template root's colliders end up on the same object as the instance's own: 60 there and
    // 5 here make 65, one too many.
    int colliders = inner ? inner->rootColliders : 0;
    for (const ComponentDescription& c : object.components) colliders += c.info->isCollider ? 1 : 0;
    if (isTemplateRoot) out_.rootColliders = colliders;
    if (colliders > ContentLimits::kMaxCollidersPerObject) {
        out_.overLimits = true;
        error(path + "/components",
              std::to_string(colliders) + " colliders on one object, more than the " +
                  std::to_string(ContentLimits::kMaxCollidersPerObject) + " allowed");
    }
}

// A part that is absent or malformed stays unset, and the builder then leaves that part of the
// object's transform alone.
void DescriptionReader::readTransform(const Json& v, const std::string& path,
                                      ObjectDescription& out) {
    if (!v.is_object())
        return error(path, "expected an object with \"position\", \"rotation\" and \"scale\"");
    for (const auto& [key, value] : v.items()) {
        if (!isOneOf(key, kTransformKeys))
            error(member(path, key),
                  "unknown key \"" + key + "\"" + didYouMean(key, kTransformKeys));
    }
    Vec3 value{0.0f};
    if (auto p = v.find("position"); p != v.end() && readVector(*p, path + "/position", value))
        out.position = value;
    // The file gives Euler angles; they are stored as the quaternion setLocalRotation takes.
    if (auto r = v.find("rotation"); r != v.end() && readVector(*r, path + "/rotation", value))
        out.rotation = eulerToQuat(value);
    if (auto s = v.find("scale"); s != v.end() && readVector(*s, path + "/scale", value))
        out.scale = value;
}

bool DescriptionReader::readVector(const Json& v, const std::string& path, Vec3& out) {
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max());
    bool ok = v.is_array() && v.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) {
        // The ok in the loop condition keeps v[i] from being reached on anything but an array of
        // three. 1e39 is a fine double but beyond float, so the range is tested before narrowing.
        ok = v[i].is_number() && std::isfinite(v[i].get<double>()) &&
             std::fabs(v[i].get<double>()) <= kLimit;
    }
    if (!ok) {
        error(path, "expected an array of 3 numbers");
        return false;
    }
    // Written only once all three have passed, so a failed read leaves out untouched.
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// Every early return leaves info unset, which is the mark readObject uses to drop the component;
// an unknown field or a wrong "enabled" is reported but keeps it.
void DescriptionReader::readComponent(const Json& v, const std::string& path,
                                      ComponentDescription& out) {
    out.jsonPath = path;
    if (!v.is_object())
        return error(path, "expected a component: {\"type\": ..., \"fields\": {...}}");
    for (const auto& [key, value] : v.items()) {
        if (!isOneOf(key, kComponentKeys))
            error(member(path, key),
                  "unknown key \"" + key + "\"" + didYouMean(key, kComponentKeys));
    }
    auto type = v.find("type");
    if (type == v.end() || !type->is_string())
        return error(path + "/type", "expected a component type name");
    const std::string& typeName = type->get_ref<const std::string&>();
    const ComponentInfo* info = ComponentRegistry::instance().find(typeName);
    if (!info) {
        std::vector<std::string> names;
        for (const ComponentInfo* c : ComponentRegistry::instance().all()) names.push_back(c->name);
        return error(path + "/type", "unknown component type \"" + typeName + "\"" +
                                         didYouMean(typeName, {names.begin(), names.end()}));
    }
    if (auto e = v.find("enabled"); e != v.end()) {
        if (e->is_boolean())
            out.enabled = e->get<bool>();
        else
            error(path + "/enabled", "expected true or false");
    }
    if (auto f = v.find("fields"); f != v.end()) {
        if (!f->is_object()) {
            error(path + "/fields", "expected an object of " + info->name + " fields");
        } else {
            out.fields.reserve(f->size());
            // nlohmann::json keeps object members sorted by key, so fields are read in that order
            // and not in the order of the file.
            for (const auto& [key, value] : f->items()) {
                std::string fieldPath = member(path + "/fields", key);
                const FieldInfo* field = info->field(key);
                if (!field) {
                    std::vector<std::string_view> names;
                    for (const FieldInfo& fi : info->fields) names.push_back(fi.name);
                    error(fieldPath, "unknown field \"" + key + "\" of " + info->name +
                                         didYouMean(key, names));
                    continue;
                }
                // The address is that of the element inside the document, so it stays good after
                // the loop. Whether the value suits the field is found out when the builder runs
                // the field's reader.
                out.fields.push_back({field, &value, std::move(fieldPath)});
            }
        }
    }
    out.info = info;
}

}  // namespace dw
