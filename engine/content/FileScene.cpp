/*
 * Both prepare() and build() go through description(), which asks the library on the first call
 * and keeps the result, errors included. A file found broken therefore stays broken for this
 * object and reports the same errors each time.
 */
#include "engine/content/FileScene.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/DescriptionBuilder.h"

namespace dw {

FileScene::FileScene(std::string name, std::shared_ptr<ContentLibrary> library,
                     ContentSource source)
    : name_(std::move(name)), library_(std::move(library)), source_(std::move(source)) {}

const FileDescription& FileScene::description() const {
    if (!description_) description_ = library_->describe(FileKind::Scene, name_, source_);
    return *description_;
}

bool FileScene::prepare(std::string& error) const {
    const FileDescription& d = description();
    if (d.usable()) return true;
    error = joinErrors(d.errors);
    return false;
}

bool FileScene::build(Runtime& runtime, std::string& error) const {
    // Checked here too, so build() does not depend on an earlier prepare() and costs no second
    // read after one.
    if (!prepare(error)) return false;
    DescriptionBuilder builder(description(), *library_, false);
    if (builder.buildScene(runtime)) return true;
    error = joinErrors(builder.errors());
    return false;
}

}  // namespace dw
