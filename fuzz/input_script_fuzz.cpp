// Feeds the input-script parser arbitrary bytes and plays whatever it accepts for a few frames.
// A script is either refused with a message that names the fault or runs: nothing may crash,
// leak or read memory it does not own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/automation/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace {

// Teleports and pointer actions find something to act on (or not) by these names.
void addTargets(dw::Runtime& runtime) {
    runtime.createObject("Player");
    runtime.createObject("SharkSpot").setActive(false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dw::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<dw::InputScript> script = dw::InputScript::parse(text, error);
    if (!script) {
        if (error.empty()) std::abort();  // a refusal always says why
    } else {
        dw::Runtime runtime;
        runtime.service<dw::Input>();
        addTargets(runtime);
        dw::PhaseHandle playing =
            script->install(runtime, [](dw::Runtime&, const dw::ScriptEvent&) {});
        for (int frame = 0; frame < 4; ++frame) runtime.step(1.0f / 60.0f);
    }
    dw::Log::clear();  // kept lines would otherwise grow across runs
    return 0;
}
