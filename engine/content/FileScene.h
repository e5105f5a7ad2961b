#pragma once
// FileScene: a scene of the scene list read from scenes/NAME.json. prepare() reads and checks
// the whole file before the current scene is unloaded, so a broken file leaves the game where
// it was; build() makes the objects from the checked description. The description is kept, so
// loading the scene again (every retry of a mission) does not read the file again.

#include <memory>
#include <string>

#include "engine/content/ContentSource.h"
#include "engine/content/FileDescription.h"
#include "engine/core/SceneList.h"

namespace dw {

class ContentLibrary;

class FileScene final : public Scene {
public:
    FileScene(std::string name, std::shared_ptr<ContentLibrary> library, ContentSource source);

    [[nodiscard]] const std::string& name() const override { return name_; }
    bool prepare(std::string& error) const override;
    bool build(Runtime& runtime, std::string& error) const override;

    /// Reads and checks the file the first time; the same description afterwards.
    [[nodiscard]] const FileDescription& description() const;
    [[nodiscard]] const ContentSource& source() const noexcept { return source_; }

private:
    std::string name_;
    std::shared_ptr<ContentLibrary> library_;
    ContentSource source_;
    mutable std::shared_ptr<const FileDescription> description_;
};

}  // namespace dw
