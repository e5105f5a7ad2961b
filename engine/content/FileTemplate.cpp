/*
 * Turns a named template into objects: description() obtains the checked description once through
 * the library, and build() hands it to a new DescriptionBuilder on each call. The library is held
 * weakly and locked for each build, so a kept description is not enough once the library is gone.
 */
#include "engine/content/FileTemplate.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/DescriptionBuilder.h"
#include "engine/core/Log.h"

namespace dw {

FileTemplate::FileTemplate(std::string name, std::weak_ptr<ContentLibrary> library,
                           ContentSource source)
    : name_(std::move(name)), library_(std::move(library)), source_(std::move(source)) {}

const FileDescription& FileTemplate::description() const {
    if (description_) return *description_;
    std::shared_ptr<ContentLibrary> library = library_.lock();
    if (!library) {
        // The failure is kept as a description with one error, so a reference can still be
        // returned and later calls give the same answer.
        auto gone = std::make_shared<FileDescription>();
        gone->kind = FileKind::Template;
        gone->name = name_;
        gone->label = source_.label;
        gone->errors.push_back(
            {source_.label, "", "the content library this template came from is gone"});
        description_ = std::move(gone);
        return *description_;
    }
    loading_ = true;
    description_ = library->describe(FileKind::Template, name_, source_);
    loading_ = false;
    return *description_;
}

SceneObject* FileTemplate::build(Runtime& runtime, Transform* parent) const {
    // Must come before description(): during the read description_ is still null, so calling it
    // here would start the same read again, without end for a template that contains itself.
    if (loading_) {
        Log::error("Template \"{}\" cannot be built while it is being read", name_);
        return nullptr;
    }
    const FileDescription& d = description();
    std::shared_ptr<ContentLibrary> library = library_.lock();
    if (!d.usable() || !library) {
        // Only the first refused build logs; later ones return null silently, so repeated
        // instantiation does not flood the log.
        if (!errorsLogged_) {
            errorsLogged_ = true;
            Log::error("Template \"{}\" has errors:\n{}", name_, joinErrors(d.errors));
        }
        return nullptr;
    }
    DescriptionBuilder builder(d, *library, false);
    SceneObject* root = builder.buildTemplate(runtime, parent);
    if (!root)
        Log::error("Template \"{}\" failed to build:\n{}", name_, joinErrors(builder.errors()));
    return root;
}

}  // namespace dw
