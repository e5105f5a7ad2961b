// The scene moves: the loading scene passes on to the mission, the loading panel covers a
// scene's first seven seconds at normal speed, the scene-switch buttons, the controller look-up.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/menu/indexinfo.h"
#include "game/menu/loading.h"
#include "game/menu/loadingPanel.h"
#include "game/menu/test.h"
#include "game/mission/gameplay.h"

namespace {

// Builds three small scenes in code and steps the runtime frame by frame, watching which scene is
// current and what the menu's components leave in it. Scenes are loaded by index, so the order in
// which the constructor adds them matters: mainmenu is 0, loading is 1 and mission is 2, and the
// tests check against these numbers.
class SceneMoves : public testing::Test {
protected:
    // A power of two is exact in binary, so 32 steps add up to one second with no rounding drift,
    // and seconds can be counted in whole frames.
    static constexpr float kDt = 1.0f / 32.0f;

    SceneMoves() {
        dw::Log::setEcho(false);
        rt.scenes().add("mainmenu",
                        [](dw::Runtime& r) { r.createObject("MenuRoot").addComponent<test>(); });
        rt.scenes().add("loading",
                        [](dw::Runtime& r) { r.createObject("Loader").addComponent<loading>(); });
        rt.scenes().add("mission", [](dw::Runtime& r) {
            r.createObject("Controller").addComponent<gameplay>();
            r.createObject("Briefing").addComponent<loadingPanel>();
            r.createObject("Info").addComponent<indexinfo>();
        });
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) rt.step(kDt);
    }

    dw::Runtime rt;
};

TEST_F(SceneMoves, TheLoadingSceneLeadsStraightOnToTheMission) {
    ASSERT_TRUE(rt.loadSceneNow(1));
    frames(1);
    EXPECT_EQ(rt.currentSceneIndex(), 2);
    EXPECT_NE(rt.find("Controller"), nullptr);
}

TEST_F(SceneMoves, TheLoadingPanelRunsTheSceneAtOnceAndGoesAfterSevenSeconds) {
    ASSERT_TRUE(rt.loadSceneNow(2));
    rt.time().setTimeScale(0.0f);  // the mission controller's start is not under test here
    // With the controller inactive, the time scale's rise from 0 to 1 after one frame cannot be
    // its doing.
    rt.find("Controller")->setActive(false);
    frames(1);
    EXPECT_EQ(rt.time().timeScale(), 1.0f);
    // With the frame above this makes 224 frames, and 224 / 32 = 7 seconds: the panel must still
    // be there, and be gone at most two frames later.
    frames(7 * 32 - 1);
    EXPECT_NE(rt.find("Briefing"), nullptr);
    frames(2);
    EXPECT_EQ(rt.find("Briefing"), nullptr);
}

TEST_F(SceneMoves, TheSceneButtonsLoadTheMenuAndTheLoadingScene) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.find("MenuRoot")->getComponent<test>()->Scene1();
    frames(1);
    EXPECT_EQ(rt.currentSceneIndex(), 1);
    // The loading scene needs a frame of its own before the mission is current.
    frames(1);
    ASSERT_EQ(rt.currentSceneIndex(), 2);
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.find("MenuRoot")->getComponent<test>()->Scene();
    frames(1);
    EXPECT_EQ(rt.currentSceneIndex(), 0);
}

TEST_F(SceneMoves, IndexinfoFindsTheScenesMissionController) {
    ASSERT_TRUE(rt.loadSceneNow(2));
    frames(1);
    auto* info = rt.find("Info")->getComponent<indexinfo>();
    EXPECT_EQ(info->gp.get(), rt.find("Controller")->getComponent<gameplay>());

    // The menu scene holds no gameplay component, so the look-up made here has nothing to find and
    // gp must be null.
    ASSERT_TRUE(rt.loadSceneNow(0));
    dw::SceneObject& lone = rt.createObject("LoneInfo");
    indexinfo& none = lone.addComponent<indexinfo>();
    frames(1);
    EXPECT_EQ(none.gp.get(), nullptr);
}

}  // namespace
