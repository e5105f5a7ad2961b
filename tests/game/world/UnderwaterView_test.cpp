// UnderwaterView: the scene's fog and the tint follow the camera through the sea surface.

#include "game/world/UnderwaterView.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace {

// Places a camera with an UnderwaterView above, below and exactly at a sea surface 20 units high,
// and checks that fog, tint, sky and background colour switch together. The tests move the camera
// through at(), which also runs the frame in which the view reacts, and then read the results from
// the scene objects and the render settings. The last two tests cover switching the view off and
// leaving its references empty.
class Underwater : public testing::Test {
protected:
    Underwater() {
        dw::Log::setEcho(false);
        dw::BuildScope scope(rt);
        dw::SceneObject& sea = rt.createObject("Sea");
        sea.transform().setPosition({0.0f, 20.0f, 0.0f});
        tint = &rt.createObject("Tint");
        // Hidden from the start, so a tint found active later was shown by the view.
        tint->setActive(false);
        sky = &rt.createObject("Sky");
        camera = &rt.createObject("MainCamera");
        lens = &camera->addComponent<dw::Camera>();
        // Set before the view is added; the tests expect this same colour back once the camera is
        // out of the water.
        lens->backgroundColor = kDry;
        view = &camera->addComponent<UnderwaterView>();
        view->surface = &sea.transform();
        view->tint = tint;
        view->sky = sky;
    }
    void at(float height) {
        camera->transform().setPosition({3.0f, height, -4.0f});
        rt.step(1.0f / 32.0f);
    }
    bool fogUnder() { return rt.service<dw::RenderSettings>().underwater; }

    static constexpr dw::Vec4 kDry{0.7f, 0.8f, 0.9f, 1.0f};

    dw::Runtime rt;
    dw::SceneObject* camera = nullptr;
    dw::Camera* lens = nullptr;
    dw::SceneObject* tint = nullptr;
    dw::SceneObject* sky = nullptr;
    UnderwaterView* view = nullptr;
};

TEST_F(Underwater, BelowTheSurfaceTheFogIsTheSeasTheTintShowsAndTheSkyGoes) {
    at(25.0f);
    EXPECT_FALSE(fogUnder());
    EXPECT_FALSE(tint->activeSelf());
    EXPECT_TRUE(sky->activeSelf());
    at(19.9f);
    EXPECT_TRUE(fogUnder());
    EXPECT_TRUE(tint->activeSelf());
    EXPECT_FALSE(sky->activeSelf());
    EXPECT_EQ(lens->backgroundColor, rt.service<dw::RenderSettings>().underwaterFog.color)
        << "past the surface's far edge the sea's colour, not the sky's";
    EXPECT_TRUE(view->isUnderwater());
    // Equal heights count as dry: only a camera strictly below the surface is under water. Coming
    // straight from 19.9, this also checks that everything changed there is put back.
    at(20.0f);
    EXPECT_FALSE(fogUnder()) << "at the surface itself the camera is out";
    EXPECT_FALSE(tint->activeSelf());
    EXPECT_TRUE(sky->activeSelf());
    EXPECT_EQ(lens->backgroundColor, kDry);
}

TEST_F(Underwater, ACameraSwitchedOffUnderWaterLeavesTheSceneDry) {
    at(5.0f);
    ASSERT_TRUE(fogUnder());
    // No frame is run after this, so switching the view off must itself restore the fog, tint, sky
    // and background.
    view->setEnabled(false);
    EXPECT_FALSE(fogUnder());
    EXPECT_FALSE(tint->activeSelf());
    EXPECT_TRUE(sky->activeSelf());
    EXPECT_EQ(lens->backgroundColor, kDry);
}

TEST_F(Underwater, WithoutASurfaceTheCameraIsNeverUnderWater) {
    // With no surface there is no height to compare against, so even 100 units below zero stays
    // dry.
    view->surface = nullptr;
    view->tint = nullptr;  // and without a tint or a sky nothing else is touched
    view->sky = nullptr;
    at(-100.0f);
    EXPECT_FALSE(fogUnder());
}

}  // namespace
