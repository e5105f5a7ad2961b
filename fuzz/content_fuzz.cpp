// Feeds the loader arbitrary bytes, once as a scene file and once as a template file, and
// builds whatever passes the check. Nothing may crash, leak or touch memory it does not own:
// a file is either refused with errors or builds whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TestComponents.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

// Templates the fuzzed files may name, one of them made of references.
constexpr const char* kShark = R"({"tag": "Enemy", "layer": 8,
    "components": [{"type": "Status", "fields": {"mainModel": "/", "dodge": {"anchor": "AttackPoint"}}},
                   {"type": "Mover", "fields": {"target": "AttackPoint", "status": "/"}}],
    "children": [{"name": "AttackPoint", "components": [{"type": "Spawner", "fields": {"point": "/AttackPoint"}}]}]})";
constexpr const char* kBody = R"({"tag": "ragdol", "components": [{"type": "Counter"}]})";

std::shared_ptr<dw::ContentLibrary> freshLibrary() {
    // No folder behind it: every template comes from the text given here.
    auto library = dw::ContentLibrary::open("/nonexistent/deepwake-fuzz");
    library->addTemplateText("Shark", kShark);
    library->addTemplateText("SharkBody", kBody);
    return library;
}

void fuzzScene(const std::string& text) {
    auto library = freshLibrary();
    auto scene = library->sceneFromText("fuzz", text);
    std::string error;
    dw::Runtime runtime;
    runtime.scenes().add(scene);
    if (runtime.loadSceneNow(0)) {
        runtime.step(0.02f);
        runtime.loadSceneNow(0);  // again, from the kept description
        runtime.step(0.02f);
    }
}

void fuzzTemplate(const std::string& text) {
    auto library = freshLibrary();
    library->addTemplateText("Fuzz", text);
    dw::TemplateRef t = library->findTemplate("Fuzz");
    dw::Runtime runtime;
    for (int i = 0; i < 2; ++i)
        runtime.instantiate(t, dw::Vec3{float(i), 0.0f, 0.0f}, dw::kIdentity);
    runtime.step(0.02f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dw::Log::setEcho(false);
    dw::contenttest::addTestResources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzzScene(text);
    fuzzTemplate(text);
    dw::Log::clear();  // kept lines would otherwise grow across runs
    return 0;
}
