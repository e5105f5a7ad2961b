#pragma once
// ContentLibrary: the content folder of the game: its scene list (scenes/list.json), its scenes
// (scenes/NAME.json) and its templates (templates/NAME.json), found by name. Templates are
// read once and kept; templates written in C++ can be added under a name so files can refer
// to them too. checkAll reads everything and returns every error.
//
//   auto content = dw::ContentLibrary::open(dw::findContentDir(flagValue));
//   if (auto errors = content->installSceneList(runtime); !errors.empty()) ...;
//   runtime.loadSceneNow(0);

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentSource.h"
#include "engine/content/FileDescription.h"
#include "engine/core/Template.h"

namespace dw {

class FileScene;
class FileTemplate;
class Runtime;

struct ContentCheckResult {
    int scenes = 0;
    int templates = 0;
    std::vector<ContentError> errors;
};

class ContentLibrary : public std::enable_shared_from_this<ContentLibrary> {
public:
    static std::shared_ptr<ContentLibrary> open(std::filesystem::path dir);
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    [[nodiscard]] const std::filesystem::path& dir() const noexcept { return dir_; }

    // --- Scenes ----------------------------------------------------------------------------
    /// Reads scenes/list.json into the runtime's scene list, replacing what it held. On errors
    /// the runtime's list is left as it was and the errors are returned.
    std::vector<ContentError> installSceneList(Runtime& runtime);
    /// The scenes of scenes/list.json by position; what is wrong with the list goes to `errors`.
    std::vector<std::shared_ptr<const FileScene>> readSceneList(std::vector<ContentError>& errors);
    /// The scene of scenes/NAME.json (read when first prepared).
    std::shared_ptr<const FileScene> sceneFile(const std::string& name);
    /// A scene from text, as if it were scenes/NAME.json.
    std::shared_ptr<const FileScene> sceneFromText(const std::string& name, std::string text);

    // --- Templates -------------------------------------------------------------------------
    /// A template added under the name, else templates/NAME.json; nullptr when there is none.
    TemplateRef findTemplate(std::string_view name);
    /// The same, saying why there is none.
    TemplateRef findTemplate(std::string_view name, std::string& why);
    /// A template written in C++, found by its name from files.
    void addTemplate(TemplateRef t);
    /// A template from text, as if it were templates/NAME.json.
    void addTemplateText(const std::string& name, std::string text);

    // --- Checks ----------------------------------------------------------------------------
    /// Reads and checks the scene list, every scene file and every template file.
    ContentCheckResult checkAll();
    /// Forgets every template read so far; files are read again when next used.
    void clearCache();

    // --- For the loader ----------------------------------------------------------------------
    /// Reads, describes and checks one file, and before it every template file it refers to
    /// that is not read yet. Those are read from a list kept here rather than by calling down
    /// (a reference found in a file not read yet is noted, the template read, then the file
    /// read again), so a chain of templates thousands long costs no stack.
    std::shared_ptr<const FileDescription> describe(FileKind kind, const std::string& name,
                                                    const ContentSource& source);
    /// A template that an object of a file is an instance of: read and checked, and not one
    /// being read (which would contain itself). nullptr with `why` otherwise; nullptr with
    /// `why` empty for a template file not read yet (noted, and read before the file again).
    TemplateRef templateForInstance(std::string_view name, std::string& why);
    /// A template that a field of a file being checked refers to (a blow, a death body): one
    /// being read would instantiate itself, directly or through others, and one with errors
    /// would fail when used; both give nullptr with `why`. A template file not read yet is
    /// noted as for an instance and returned.
    TemplateRef templateForReference(std::string_view name, std::string& why);
    /// A path inside the folder as messages show it: "content/scenes/mission.json".
    [[nodiscard]] std::string label(const std::filesystem::path& relative) const;

    /// Scene and template names are plain file names: no folders, nothing hidden.
    [[nodiscard]] static bool isPlainName(std::string_view name);

private:
    explicit ContentLibrary(std::filesystem::path dir);
    [[nodiscard]] ContentSource fileSource(const std::filesystem::path& relative) const;

    std::filesystem::path dir_;
    std::shared_ptr<FileDescription> describeOnce(FileKind kind, const std::string& name,
                                                  const ContentSource& source,
                                                  std::optional<nlohmann::json>& parsed);
    [[nodiscard]] std::string loadingChain(std::string_view name) const;
    void noteUnread(std::string_view name);

    std::map<std::string, TemplateRef, std::less<>> templates_;  // nullptr: looked for, not there
    std::vector<std::string> loading_;  // templates being read, outermost first
    std::vector<std::string> unread_;   // templates the file being read needs read first
};

}  // namespace dw
