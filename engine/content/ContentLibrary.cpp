/*
 * Turns a content folder into scenes and templates, reading each file after the templates it
 * depends on. Templates live in templates_, a cache by name that findTemplate() fills on demand.
 * While a file is being read, templateForInstance() and templateForReference() note templates that
 * are not read yet in unread_; describe() then reads those and tries the file again. loading_
 * holds the names of the templates in progress, from which the messages about cycles are made.
 * checkAll() drives the same path over the whole folder.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <system_error>

#include "engine/content/DescriptionBuilder.h"
#include "engine/content/DescriptionReader.h"
#include "engine/content/FileScene.h"
#include "engine/content/FileTemplate.h"
#include "engine/content/JsonText.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

using Json = nlohmann::json;

// The *.json files of a folder by name; a missing folder has none.
std::vector<std::string> jsonFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error-code overloads keep a missing or unreadable folder from throwing; the loop just
    // ends.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".json" && it->is_regular_file(ec)) names.push_back(p.stem().string());
    }
    // Directory order is unspecified, so sorting keeps reports the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// "template "Shark" has errors (its first error)". The first error of a template that uses a
// broken one quotes that one's in turn, so the quote is cut short: a chain of broken templates
// must not make messages that grow with every link.
std::string hasErrors(std::string_view name, const FileDescription& d) {
    // Needs at least one error in `d`; both callers come here only after usable() said no.
    constexpr std::size_t kQuoted = 300;
    std::string first = d.errors.front().text();
    if (first.size() > kQuoted) first = first.substr(0, kQuoted) + "...";
    return "template \"" + std::string(name) + "\" has errors (" + first + ")";
}

}  // namespace

std::shared_ptr<ContentLibrary> ContentLibrary::open(std::filesystem::path dir) {
    // Owned by a shared_ptr from the start, because shared_from_this() and weak_from_this() are
    // used below.
    return std::shared_ptr<ContentLibrary>(new ContentLibrary(std::move(dir)));
}

ContentLibrary::ContentLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}

// The generic form uses forward slashes, so messages read the same on every platform.
std::string ContentLibrary::label(const std::filesystem::path& relative) const {
    return (dir_ / relative).generic_string();
}

ContentSource ContentLibrary::fileSource(const std::filesystem::path& relative) const {
    return ContentSource{label(relative), dir_ / relative, std::nullopt};
}

// Names are joined into paths under the content folder, so separators, a leading dot and the empty
// name are refused: "Shark" passes, "../Shark" does not. The explicit length 3 is needed because
// the set contains a zero byte, which would otherwise end the literal early.
bool ContentLibrary::isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == ".." || name.front() == '.')
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// --- Scenes ----------------------------------------------------------------------------------

std::vector<ContentError> ContentLibrary::installSceneList(Runtime& runtime) {
    // The runtime's scenes are replaced only after the whole list was read without error;
    // otherwise they stay as they were.
    std::vector<ContentError> errors;
    auto scenes = readSceneList(errors);
    if (!errors.empty()) return errors;
    runtime.scenes().clear();
    for (auto& s : scenes) runtime.scenes().add(std::move(s));
    return errors;
}

std::vector<std::shared_ptr<const FileScene>> ContentLibrary::readSceneList(
    std::vector<ContentError>& errors) {
    const ContentSource source = fileSource("scenes/list.json");
    auto fail = [&](std::string path, std::string message) {
        errors.push_back({source.label, std::move(path), std::move(message)});
    };
    std::string text;
    std::string why;
    if (!source.read(text, why)) {
        fail("", why);
        return {};
    }
    std::optional<Json> doc = JsonText::parse(text, why);
    if (!doc) {
        fail("", why);
        return {};
    }
    // A document that is no object, a missing "scenes" key and a value that is no array all end in
    // the same message.
    auto list = doc->is_object() ? doc->find("scenes") : doc->end();
    if (!doc->is_object() || list == doc->end() || !list->is_array()) {
        fail("", "expected {\"scenes\": [{\"position\": 0, \"name\": \"...\"}, ...]}");
        return {};
    }
    // From here on errors are collected instead of ending the read, so one pass can report
    // several.
    for (const auto& [key, value] : doc->items()) {
        if (key != "scenes" && key != "comment")
            fail("/" + jsonPointerSegment(key), "unknown key \"" + key + "\"");
    }

    // One slot per entry. Positions must lie within the list and may not repeat, so when no error
    // was found every slot is filled and the result holds no null.
    std::vector<std::shared_ptr<const FileScene>> byPosition(list->size());
    std::map<std::string, std::size_t, std::less<>> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = "/scenes/" + std::to_string(i);
        if (!entry.is_object()) {
            fail(at, "expected {\"position\": ..., \"name\": ...}");
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            if (key != "position" && key != "name" && key != "comment")
                fail(at + "/" + jsonPointerSegment(key), "unknown key \"" + key + "\"");
        }
        auto position = entry.find("position");
        auto name = entry.find("name");
        bool ok = true;
        // The type is tested before the value is fetched. With three entries, 0 to 2 pass while -1
        // and 3 fail. An empty list never gets here, so the size minus one in the message cannot
        // wrap.
        if (position == entry.end() || !position->is_number_integer() ||
            position->get<long long>() < 0 ||
            position->get<long long>() >= static_cast<long long>(list->size())) {
            fail(at + "/position",
                 "expected a position from 0 to " + std::to_string(list->size() - 1));
            // Only marked, not skipped, so that a bad name in the same entry is reported too.
            ok = false;
        }
        if (name == entry.end() || !name->is_string() ||
            !isPlainName(name->get_ref<const std::string&>())) {
            fail(at + "/name", "expected a scene name (a plain file name, without folders)");
            // Nothing further can be checked without a usable name, as it forms the file path
            // below.
            continue;
        }
        const std::string& sceneName = name->get_ref<const std::string&>();
        if (!names.emplace(sceneName, i).second) {
            fail(at + "/name", "scene \"" + sceneName + "\" is listed twice");
            ok = false;
        }
        const std::filesystem::path relative = "scenes/" + sceneName + ".json";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(dir_ / relative, ec)) {
            fail(at + "/name", "no scene file " + label(relative));
            ok = false;
        }
        if (!ok) continue;
        auto index = static_cast<std::size_t>(position->get<long long>());
        if (byPosition[index]) {
            fail(at + "/position", "position " + std::to_string(index) + " is taken by scene \"" +
                                       byPosition[index]->name() + "\"");
            continue;
        }
        byPosition[index] =
            std::make_shared<FileScene>(sceneName, shared_from_this(), fileSource(relative));
    }
    // Any error, even an unknown key, gives an empty list and not a partial one.
    if (errors.empty()) return byPosition;
    return {};
}

// Makes a new FileScene on each call; unlike templates, scenes are not cached here.
std::shared_ptr<const FileScene> ContentLibrary::sceneFile(const std::string& name) {
    return std::make_shared<FileScene>(name, shared_from_this(),
                                       fileSource("scenes/" + name + ".json"));
}

std::shared_ptr<const FileScene> ContentLibrary::sceneFromText(const std::string& name,
                                                               std::string text) {
    // Labelled with the path the scene would have as a file, so its errors read like those of a
    // scene on disk.
    ContentSource source{label("scenes/" + name + ".json"), {}, std::move(text)};
    return std::make_shared<FileScene>(name, shared_from_this(), std::move(source));
}

// --- Templates -------------------------------------------------------------------------------

TemplateRef ContentLibrary::findTemplate(std::string_view name) {
    std::string why;
    return findTemplate(name, why);
}

TemplateRef ContentLibrary::findTemplate(std::string_view name, std::string& why) {
    if (!isPlainName(name)) {
        why = "\"" + std::string(name) +
              "\" is not a template name (a plain file name, without folders)";
        return nullptr;
    }
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        const std::filesystem::path relative = "templates/" + std::string(name) + ".json";
        std::error_code ec;
        TemplateRef made;
        // The template gets a weak pointer back: the library already holds it through the cache,
        // and a shared pointer kept there would form a cycle.
        if (std::filesystem::is_regular_file(dir_ / relative, ec))
            made = std::make_shared<FileTemplate>(std::string(name), weak_from_this(),
                                                  fileSource(relative));
        // A miss is stored too, as a null entry, so the disk is asked once per name. A file
        // created later is not seen until clearCache().
        it = templates_.emplace(std::string(name), std::move(made)).first;
    }
    if (!it->second) why = "no template named \"" + std::string(name) + "\"";
    return it->second;
}

void ContentLibrary::addTemplate(TemplateRef t) {
    if (!t) return;
    // Copied out before `t` is moved into the map. An entry already under this name is replaced.
    std::string name = t->name();
    templates_[std::move(name)] = std::move(t);
}

void ContentLibrary::addTemplateText(const std::string& name, std::string text) {
    ContentSource source{label("templates/" + name + ".json"), {}, std::move(text)};
    // findTemplate() looks in the cache first, so this text takes the place of a file with the
    // same name.
    templates_[name] = std::make_shared<FileTemplate>(name, weak_from_this(), std::move(source));
}

// With A, B and C being read, asking for B gives "B -> C -> B"; a name that is not being read
// gives just itself.
std::string ContentLibrary::loadingChain(std::string_view name) const {
    std::string chain;
    auto from = std::find(loading_.begin(), loading_.end(), name);
    for (auto it = from; it != loading_.end(); ++it) chain += *it + " -> ";
    return chain + std::string(name);
}

// Each name is kept once, in the order met, which is the order describe() reads them in.
void ContentLibrary::noteUnread(std::string_view name) {
    if (std::find(unread_.begin(), unread_.end(), name) == unread_.end())
        unread_.emplace_back(name);
}

// A null result has two meanings. With `why` set it is an error; with `why` left alone the
// template is merely unread, has been noted in unread_, and the file asking for it will be tried
// again. Templates that are not FileTemplates are returned without these checks.
TemplateRef ContentLibrary::templateForInstance(std::string_view name, std::string& why) {
    TemplateRef t = findTemplate(name, why);
    const auto* file = dynamic_cast<const FileTemplate*>(t.get());
    if (!file) return t;
    if (file->isLoading()) {
        why = "template \"" + std::string(name) + "\" contains itself (" + loadingChain(name) + ")";
        return nullptr;
    }
    if (!file->isLoaded()) {
        noteUnread(name);
        return nullptr;
    }
    if (!file->description().usable()) {
        why = hasErrors(name, file->description());
        return nullptr;
    }
    return t;
}

TemplateRef ContentLibrary::templateForReference(std::string_view name, std::string& why) {
    TemplateRef t = findTemplate(name, why);
    const auto* file = dynamic_cast<const FileTemplate*>(t.get());
    if (!file) return t;
    if (file->isLoading()) {
        // Each copy would make another when it spawns, strikes or dies, without end.
        why = "template \"" + std::string(name) + "\" would instantiate itself (" +
              loadingChain(name) + ")";
        return nullptr;
    }
    if (!file->isLoaded()) {
        // Unlike templateForInstance(), this hands out the unread template, since a reference does
        // not need its contents yet. It is still noted, so that it gets read and its errors or a
        // cycle come to light.
        noteUnread(name);
        return t;
    }
    if (!file->description().usable()) {
        why = hasErrors(name, file->description());
        return nullptr;
    }
    return t;
}

// Works depth first with its own stack, so a long chain of templates does not deepen the call
// stack. If A needs B and B needs C, A is tried and notes B, B is tried and notes C, C is
// finished, then B is tried again and finished, then A. The result for the file asked for is
// returned; those of templates met on the way are stored in them.
std::shared_ptr<const FileDescription> ContentLibrary::describe(FileKind kind,
                                                                const std::string& name,
                                                                const ContentSource& source) {
    // One entry per file being read: the file asked for, then each template that the entry
    // below it found it needs (a chain of references, so a template met again is a cycle).
    struct Reading {
        FileKind kind;
        std::string name;
        const ContentSource* source;
        const FileTemplate* file;  // nullptr for the file asked for
        std::vector<std::string> needs;
        std::optional<Json> parsed;  // kept between tries
    };
    std::vector<Reading> stack;
    stack.push_back({kind, name, &source, nullptr, {}, std::nullopt});
    // loading_ may already hold names from an outer call, so its length is kept and restored at
    // the end. A scene's own name is not added, as the list is for templates.
    const std::size_t outerLoading = loading_.size();
    if (kind == FileKind::Template) loading_.push_back(name);
    for (;;) {
        Reading& top = stack.back();
        if (!top.needs.empty()) {
            std::string next = std::move(top.needs.back());
            top.needs.pop_back();
            std::string ignored;
            TemplateRef t = findTemplate(next, ignored);
            const auto* file = dynamic_cast<const FileTemplate*>(t.get());
            // Nothing to read: the name has no template file behind it, or an earlier need already
            // brought it in. The next try of the waiting file deals with it.
            if (!file || file->isLoaded() || file->isLoading()) continue;
            file->loading_ = true;
            loading_.push_back(next);
            // The entry holds raw pointers into the template, so templates_ must keep it until it
            // is popped. The push may also move the stack and leave `top` dangling, hence the jump
            // back to fetch it afresh.
            stack.push_back({FileKind::Template, next, &file->source_, file, {}, std::nullopt});
            continue;
        }
        // Cleared before each try, so that what is found afterwards belongs to this file alone.
        unread_.clear();
        std::shared_ptr<FileDescription> d =
            describeOnce(top.kind, top.name, *top.source, top.parsed);
        if (!unread_.empty()) {
            // Needs are taken from the back, so they are stored reversed: B then C noted becomes
            // C, B, and B is read first.
            top.needs.assign(unread_.rbegin(), unread_.rend());  // read in the order met
            // The rest of this try is dropped, but the parsed document is kept so the text is not
            // read and parsed again.
            top.parsed = std::move(d->document);
            continue;
        }
        if (stack.size() == 1) {
            loading_.resize(outerLoading);
            return d;
        }
        top.file->description_ = std::move(d);
        top.file->loading_ = false;
        loading_.pop_back();
        stack.pop_back();
    }
}

std::shared_ptr<FileDescription> ContentLibrary::describeOnce(FileKind kind,
                                                              const std::string& name,
                                                              const ContentSource& source,
                                                              std::optional<Json>& parsed) {
    // A file that cannot be read or parsed still gives a description, holding that one error, and
    // never null.
    auto d = std::make_shared<FileDescription>();
    d->kind = kind;
    d->name = name;
    d->label = source.label;
    if (parsed) {
        d->document = std::move(*parsed);
        // A moved-from document must not pass for a parsed one; describe() fills it again if
        // another try is needed.
        parsed.reset();
    } else {
        std::string text;
        std::string why;
        if (!source.read(text, why)) {
            d->errors.push_back({source.label, "", why});
            return d;
        }
        std::optional<Json> doc = JsonText::parse(text, why);
        if (!doc) {
            d->errors.push_back({source.label, "", why});
            return d;
        }
        d->document = std::move(*doc);
    }
    DescriptionReader(*d, *this).read();
    // Files it needs are read first and this one again; one past a limit is never built.
    if (!unread_.empty() || d->overLimits) return d;
    // Built once out of sight: what a build would find wrong is found now, before any scene
    // is unloaded for it. A template a field names that is not read yet is noted here too.
    std::vector<ContentError> found = DescriptionBuilder::check(*d, *this);
    d->errors.insert(d->errors.end(), std::make_move_iterator(found.begin()),
                     std::make_move_iterator(found.end()));
    return d;
}

// --- Checks ----------------------------------------------------------------------------------

ContentCheckResult ContentLibrary::checkAll() {
    ContentCheckResult result;
    // Called for its errors only. The scenes come from the folder instead, so one missing from the
    // list is checked as well.
    readSceneList(result.errors);
    for (const std::string& name : jsonFilesIn(dir_ / "scenes")) {
        if (name == "list") continue;
        std::shared_ptr<const FileScene> scene = sceneFile(name);
        const auto& errors = scene->description().errors;
        result.errors.insert(result.errors.end(), errors.begin(), errors.end());
        ++result.scenes;
    }
    // The results are not needed: each call puts the file in templates_, which the loops below
    // walk.
    for (const std::string& name : jsonFilesIn(dir_ / "templates")) findTemplate(name);
    // Reading one template can bring in others; go round until every one has been read.
    for (bool readMore = true; readMore;) {
        readMore = false;
        // Collected first and read afterwards, because reading can add entries to the map being
        // walked.
        std::vector<const FileTemplate*> unread;
        for (const auto& [name, t] : templates_) {
            const auto* file = dynamic_cast<const FileTemplate*>(t.get());
            if (file && !file->isLoaded()) unread.push_back(file);
        }
        for (const FileTemplate* file : unread) (void)file->description();
        // A pass that read something is followed by another, which picks up templates added
        // meanwhile; the loop ends when a pass finds none unread.
        readMore = !unread.empty();
    }
    // Every template read on the way, each reported once, in name order.
    for (const auto& [name, t] : templates_) {
        const auto* file = dynamic_cast<const FileTemplate*>(t.get());
        // Skips cached misses, which are null, and templates that did not come from a file
        // description.
        if (!file || !file->isLoaded()) continue;
        const auto& errors = file->description().errors;
        result.errors.insert(result.errors.end(), errors.begin(), errors.end());
        ++result.templates;
    }
    return result;
}

void ContentLibrary::clearCache() {
    // Remembered misses go as well, so the next lookup asks the disk again. A TemplateRef held
    // elsewhere keeps its template alive.
    templates_.clear();
}

}  // namespace dw
