/*
 * Looks a template up by name, turns its problems into test failures and instantiates it in the
 * given runtime.
 */
#include "tests/support/TemplateMaker.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileTemplate.h"
#include "engine/core/Runtime.h"

namespace dw::test {

dw::SceneObject* makeFromTemplate(dw::ContentLibrary& library, dw::Runtime& runtime,
                                  const std::string& name, dw::Vec3 at) {
    std::string why;
    dw::TemplateRef t = library.findTemplate(name, why);
    if (!t) {
        ADD_FAILURE() << name << ": " << why;
        return nullptr;
    }
    // Only templates read from a file carry a list of errors; for other kinds the cast gives null.
    // ADD_FAILURE does not stop the test, so each error is reported and the object is still made.
    if (auto* file = dynamic_cast<const dw::FileTemplate*>(t.get())) {
        for (const auto& e : file->description().errors) ADD_FAILURE() << name << ": " << e.message;
    }
    return runtime.instantiate(t, at, dw::kIdentity);
}

}  // namespace dw::test
