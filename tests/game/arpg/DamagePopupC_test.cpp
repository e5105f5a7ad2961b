// The floating damage text: it rises, removes itself, and is drawn where the main camera sees it.

#include "game/arpg/DamagePopupC.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Camera.h"

namespace {

class Popup : public testing::Test {
protected:
    // A power of two, so 32 steps add up to exactly one second without rounding error.
    static constexpr float kDt = 1.0f / 32.0f;
    Popup() { rt.service<dw::GuiPass>(); }

    // Position and text are set before the first step, because start lifts the pop-up from
    // wherever it stands then.
    DamagePopupC& popup(dw::Vec3 at, const char* text) {
        dw::SceneObject& o = rt.createObject("popup");
        o.transform().setPosition(at);
        auto& p = o.addComponent<DamagePopupC>();
        p.damage = text;
        return p;
    }
    // Stays at the origin looking along +Z, so points with positive z are in front of it.
    void camera() {
        dw::SceneObject& cam = rt.createObject("camera");
        cam.setTag("MainCamera");
        cam.addComponent<dw::Camera>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }

    dw::Runtime rt;
};

TEST_F(Popup, RisesThenRemovesItself) {
    DamagePopupC& p = popup({0, 0, 10}, "25");
    dw::Ref<dw::SceneObject> o = &p.object();
    frames(1);  // start lifts it to its start height, update rises
    EXPECT_NEAR(o->transform().position().y, 1.5f + 1.5f * kDt, 1e-5f);
    frames(15);
    // Sixteen frames are half a second: 1.5 + 1.5 x 0.5 = 2.25.
    EXPECT_NEAR(o->transform().position().y, 1.5f + 1.5f * 16 * kDt, 1e-4f);
    // Brings the count to 32 frames, exactly one second, and the pop-up is still there. The next
    // frame removes it.
    frames(16);
    EXPECT_TRUE(o);
    frames(1);  // one second of game time after it started
    EXPECT_FALSE(o);
}

TEST_F(Popup, DrawsItsTextCentredOnTheSpotSeenByTheMainCamera) {
    camera();
    // The start height of 1.5 cancels the -1.5, which puts the text on the camera's axis and so at
    // the middle of the 1280 x 720 screen. Rising is turned off to keep it there.
    DamagePopupC& p = popup({0, -1.5f, 10}, "Evaded");
    p.riseSpeed = 0.0f;
    frames(1);
    const auto& cmds = rt.service<dw::GuiPass>().lastFrame();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].text, "Evaded");
    EXPECT_NEAR(cmds[0].rect.center().x, 640.0f, 0.01f);
    EXPECT_NEAR(cmds[0].rect.center().y, 360.0f, 0.01f);
    EXPECT_FLOAT_EQ(cmds[0].rect.width, 120.0f);
    EXPECT_EQ(cmds[0].style.alignment, dw::TextAlignment::MiddleCenter);
}

TEST_F(Popup, PopsInLargeFadesOutAndFloatsOffTheHud) {
    camera();
    DamagePopupC& p = popup({0, -1.5f, 10}, "31");
    p.riseSpeed = 0.0f;
    // Returns a copy of the first command, since each step brings a new frame. If nothing was
    // drawn, at(0) throws and the test fails.
    auto drawn = [this] { return rt.service<dw::GuiPass>().lastFrame().at(0); };
    frames(1);
    EXPECT_GT(drawn().style.fontSize, 28) << "large as it appears";
    EXPECT_GT(drawn().style.outline.w, 0.5f) << "rimmed to read over anything";
    EXPECT_GT(drawn().floatGroup, 0) << "kept off the HUD by the GUI pass";
    frames(8);  // a quarter second
    EXPECT_EQ(drawn().style.fontSize, 28);
    EXPECT_FLOAT_EQ(drawn().style.color.w, 1.0f);
    // Now 29 frames in, about 0.91 of its one second, so it is faint but not yet gone.
    frames(20);  // near its end
    EXPECT_LT(drawn().style.color.w, 0.5f);
    EXPECT_GT(drawn().style.color.w, 0.0f);
}

TEST_F(Popup, NothingIsDrawnBehindTheCameraOrWithoutOne) {
    popup({0, 0, 10}, "12");
    frames(1);
    EXPECT_TRUE(rt.service<dw::GuiPass>().lastFrame().empty());
    camera();
    // The first pop-up is still alive and shows as soon as there is a camera, so exactly one
    // command, "12", proves that "13" was left out.
    popup({0, 0, -10}, "13");
    frames(1);
    ASSERT_EQ(rt.service<dw::GuiPass>().lastFrame().size(), 1u);
    EXPECT_EQ(rt.service<dw::GuiPass>().lastFrame()[0].text, "12");
}

}  // namespace
