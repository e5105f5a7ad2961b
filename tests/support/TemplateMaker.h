#pragma once
// makeFromTemplate: a copy of a named template of a content library, made in a runtime; a missing
// template and every error of its file fail the calling test.
//
//   auto library = dw::ContentLibrary::open(DW_CONTENT_DIR);
//   dw::SceneObject* player = dw::test::makeFromTemplate(*library, runtime, "Player");

#include <string>

#include "engine/core/Math.h"

namespace dw {
class ContentLibrary;
class Runtime;
class SceneObject;
}  // namespace dw

namespace dw::test {

/// The copy at `at`, unturned, or nullptr (and a test failure) when the template is missing.
dw::SceneObject* makeFromTemplate(dw::ContentLibrary& library, dw::Runtime& runtime,
                                  const std::string& name, dw::Vec3 at = dw::Vec3(0.0f));

}  // namespace dw::test
