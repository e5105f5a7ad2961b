#pragma once
// FileTemplate: a template read from templates/NAME.json (or from text). The file is read and
// checked on first use and its description kept; each instantiation builds from it.

#include <memory>
#include <string>

#include "engine/content/ContentSource.h"
#include "engine/content/FileDescription.h"
#include "engine/core/Template.h"

namespace dw {

class ContentLibrary;

class FileTemplate final : public Template {
public:
    FileTemplate(std::string name, std::weak_ptr<ContentLibrary> library, ContentSource source);

    [[nodiscard]] const std::string& name() const override { return name_; }
    /// Builds a fresh tree from the description; nullptr, with the file's errors logged, when
    /// the file has errors.
    SceneObject* build(Runtime& runtime, Transform* parent) const override;

    /// Reads and checks the file the first time; the same description afterwards.
    [[nodiscard]] const FileDescription& description() const;
    /// True while the file is being read (a template met again then contains itself).
    [[nodiscard]] bool isLoading() const noexcept { return loading_; }
    [[nodiscard]] bool isLoaded() const noexcept { return description_ != nullptr; }
    [[nodiscard]] const ContentSource& source() const noexcept { return source_; }

private:
    friend class ContentLibrary;  // reads the templates a file needs first, marking them

    std::string name_;
    std::weak_ptr<ContentLibrary> library_;
    ContentSource source_;
    mutable std::shared_ptr<const FileDescription> description_;
    mutable bool loading_ = false;
    mutable bool errorsLogged_ = false;
};

}  // namespace dw
