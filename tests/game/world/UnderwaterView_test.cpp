// UnderwaterView: the scene's fog and the tint follow the camera through the sea surface.

#include "game/world/UnderwaterView.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"

namespace {

class Underwater : public testing::Test {
protected:
    Underwater() {
        dw::Log::setEcho(false);
        dw::BuildScope scope(rt);
        dw::SceneObject& sea = rt.createObject("Sea");
        sea.transform().setPosition({0.0f, 20.0f, 0.0f});
        tint = &rt.createObject("Tint");
        tint->setActive(false);
        camera = &rt.createObject("MainCamera");
        view = &camera->addComponent<UnderwaterView>();
        view->surface = &sea.transform();
        view->tint = tint;
    }
    void at(float height) {
        camera->transform().setPosition({3.0f, height, -4.0f});
        rt.step(1.0f / 32.0f);
    }
    bool fogUnder() { return rt.service<dw::RenderSettings>().underwater; }

    dw::Runtime rt;
    dw::SceneObject* camera = nullptr;
    dw::SceneObject* tint = nullptr;
    UnderwaterView* view = nullptr;
};

TEST_F(Underwater, BelowTheSurfaceTheFogIsTheSeasAndTheTintShows) {
    at(25.0f);
    EXPECT_FALSE(fogUnder());
    EXPECT_FALSE(tint->activeSelf());
    at(19.9f);
    EXPECT_TRUE(fogUnder());
    EXPECT_TRUE(tint->activeSelf());
    EXPECT_TRUE(view->isUnderwater());
    at(20.0f);
    EXPECT_FALSE(fogUnder()) << "at the surface itself the camera is out";
    EXPECT_FALSE(tint->activeSelf());
}

TEST_F(Underwater, ACameraSwitchedOffUnderWaterLeavesTheSceneDry) {
    at(5.0f);
    ASSERT_TRUE(fogUnder());
    view->setEnabled(false);
    EXPECT_FALSE(fogUnder());
    EXPECT_FALSE(tint->activeSelf());
}

TEST_F(Underwater, WithoutASurfaceTheCameraIsNeverUnderWater) {
    view->surface = nullptr;
    view->tint = nullptr;  // and without a tint nothing else is touched
    at(-100.0f);
    EXPECT_FALSE(fogUnder());
}

}  // namespace
