#pragma once
// The game's shipped content in a runtime for the content tests of the creature and the scenes
// that make it: templates made one by one, scenes loaded by name.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/StaticsReset.h"
#include "tests/support/TemplateMaker.h"

namespace missiontest {

class ContentScene : public testing::Test {
protected:
    ContentScene() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    ~ContentScene() override { StaticsReset::resetAll(); }

    dw::SceneObject* make(const std::string& name) {
        return dw::test::makeFromTemplate(*library, rt, name, {0, 19, 0});
    }
    void load(const std::string& scene) {
        rt.scenes().add(library->sceneFile(scene));
        ASSERT_TRUE(rt.loadSceneNow(rt.scenes().size() - 1)) << rt.lastSceneError();
    }
    [[nodiscard]] dw::Vec3 at(const std::string& path) const {
        const dw::SceneObject* o = rt.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->transform().position() : dw::Vec3(NAN);
    }

    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

}  // namespace missiontest
