/*
 * Checks how a Runtime swaps scenes taken from a list. A load can be immediate or requested, and a
 * request is carried out at the end of the step, when the scene is looked up again, prepared, the
 * old one unloaded and the new one built. The tests follow this through the objects that can be
 * found, the counts kept by a marker component, and the runtime's record of the last error and the
 * number of failed loads. The fixture lists two scenes, and tests add, remove or reorder entries
 * to force each outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

// The counters are static because the components vanish with their scene while the tests still
// need the totals.
struct Marker : Component {
    static inline int starts = 0;
    static inline int destroys = 0;
    void start() override { ++starts; }
    void onDestroy() override { ++destroys; }
};

class Scenes : public testing::Test {
protected:
    void SetUp() override {
        // Static counts carry over from one test to the next, so they are cleared before each.
        Marker::starts = Marker::destroys = 0;
        // The order matters: tests load these by index, menu being 0 and mission 1. Scenes added
        // by a test come after them.
        rt.scenes().add("menu",
                        [](Runtime& r) { r.createObject("MenuRoot").addComponent<Marker>(); });
        rt.scenes().add("mission", [](Runtime& r) {
            SceneObject& root = r.createObject("MissionRoot");
            r.createObject("Child", &root.transform()).addComponent<Marker>();
        });
    }
    Runtime rt;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrame) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    EXPECT_EQ(rt.currentSceneName(), "menu");
    rt.step(0.016f);
    EXPECT_EQ(Marker::starts, 1);

    struct Loader : Component {
        void update() override { object().runtime().loadScene("mission"); }
    };
    // The loader sits on an object of the menu scene, so it goes away with that scene and does not
    // ask for the load again.
    rt.find("MenuRoot")->addComponent<Loader>();
    rt.step(0.016f);  // the load request lands at the end of this frame
    EXPECT_EQ(rt.currentSceneIndex(), 1);
    EXPECT_EQ(rt.find("MenuRoot"), nullptr);
    EXPECT_NE(rt.find("/MissionRoot/Child"), nullptr);
    EXPECT_EQ(Marker::destroys, 1);
    EXPECT_EQ(Marker::starts, 1);  // the new scene's starts come in the next frame, before updates
    rt.step(0.016f);
    EXPECT_EQ(Marker::starts, 2);
}

TEST_F(Scenes, KeptObjectsSurviveLoads) {
    rt.loadSceneNow(0);
    SceneObject& keeper = rt.createObject("Sequencer");
    Ref<SceneObject> ref(keeper);
    rt.keepAcrossLoads(keeper);
    rt.loadScene(1);
    rt.step(0.016f);
    rt.loadScene(0);
    rt.step(0.016f);
    EXPECT_TRUE(ref);
    // Comparing addresses shows that this is the same object after two loads and not a new one
    // with the same name.
    EXPECT_EQ(rt.find("Sequencer"), &keeper);
}

TEST_F(Scenes, ReloadingTheSameSceneBuildsItAfresh) {
    rt.loadSceneNow(1);
    Ref<SceneObject> first(rt.find("MissionRoot"));
    // The index is the current one, so a load that skipped scenes already shown would leave the
    // first root alive.
    rt.loadScene(rt.currentSceneIndex());
    rt.step(0.016f);
    EXPECT_FALSE(first);
    EXPECT_NE(rt.find("MissionRoot"), nullptr);
}

TEST_F(Scenes, UnknownScenesAreRefused) {
    rt.loadSceneNow(0);
    Log::clear();
    rt.loadScene(7);
    rt.loadScene("nowhere");
    // Stepping past the end of a frame shows that neither refused request was left pending.
    rt.step(0.016f);
    EXPECT_EQ(rt.currentSceneName(), "menu");
    EXPECT_TRUE(Log::contains("Scene 7 is not in the scene list"));
    EXPECT_TRUE(Log::contains("Scene \"nowhere\" is not in the scene list"));
}

TEST_F(Scenes, AListChangedBetweenTheRequestAndTheLoadIsLookedAtAgain) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.loadScene(1);
    rt.scenes().clear();  // the scene asked for is gone before the frame ends
    rt.scenes().add("menu", [](Runtime& r) { r.createObject("MenuRoot"); });
    Log::clear();
    // The index was valid when requested, but the list now has one entry, so the lookup at the end
    // of the frame fails. This happens before anything is unloaded, and the old menu stays.
    rt.step(0.016f);
    EXPECT_EQ(rt.currentSceneName(), "menu");
    EXPECT_NE(rt.find("MenuRoot"), nullptr);
    EXPECT_TRUE(Log::contains("Scene 1 is not in the scene list (1 scenes)"));
    EXPECT_EQ(rt.lastSceneError(), "scene 1 is not in the scene list");
    EXPECT_EQ(rt.failedSceneLoads(), 1);

    // A request by name finds its scene by name, wherever the list has moved it.
    rt.loadScene("menu");
    rt.scenes().clear();
    rt.scenes().add("mission", [](Runtime& r) { r.createObject("MissionRoot"); });
    rt.scenes().add("menu", [](Runtime& r) { r.createObject("NewMenuRoot"); });
    rt.step(0.016f);
    EXPECT_EQ(rt.currentSceneIndex(), 1);
    EXPECT_NE(rt.find("NewMenuRoot"), nullptr);
    EXPECT_TRUE(rt.lastSceneError().empty());

    rt.loadScene("mission");
    // With the name gone the load fails, the current scene stays and the failure count goes from 1
    // to 2.
    rt.scenes().clear();
    rt.step(0.016f);
    EXPECT_TRUE(Log::contains("Scene \"mission\" is no longer in the scene list"));
    EXPECT_NE(rt.find("NewMenuRoot"), nullptr);
    EXPECT_EQ(rt.failedSceneLoads(), 2);
}

TEST_F(Scenes, EveryFailedLoadIsCountedWithItsReason) {
    struct Broken : Scene {
        // Kept as a member because name() returns a reference, which needs a string that lives as
        // long as the scene.
        std::string n = "broken";
        const std::string& name() const override { return n; }
        bool build(Runtime&, std::string& error) const override {
            error = "missing template";
            return false;
        }
    };
    rt.scenes().add(std::make_shared<Broken>());
    ASSERT_TRUE(rt.loadSceneNow(0));
    EXPECT_EQ(rt.failedSceneLoads(), 0);
    rt.loadScene(9);  // refused at the request
    EXPECT_EQ(rt.failedSceneLoads(), 1);
    rt.loadScene("broken");
    // This request is accepted, since the scene is in the list; it fails only when built, and the
    // text set by build becomes the last error.
    rt.step(0.016f);
    EXPECT_EQ(rt.failedSceneLoads(), 2);
    EXPECT_EQ(rt.lastSceneError(), "missing template");
    EXPECT_EQ(rt.currentSceneIndex(), -1);  // the old scene was unloaded before the build failed
    EXPECT_TRUE(rt.loadSceneNow(1));
    EXPECT_TRUE(rt.lastSceneError().empty());
    // A successful load clears the reason but not the count, which stays at 2.
    EXPECT_EQ(rt.failedSceneLoads(), 2);
}

TEST_F(Scenes, FailedPrepareKeepsTheCurrentScene) {
    struct Broken : Scene {
        std::string n = "broken";
        const std::string& name() const override { return n; }
        // Runs before the current scene is unloaded, so returning false here leaves the menu
        // untouched. Had the load gone on to build, which also fails, the menu would be gone.
        bool prepare(std::string& error) const override {
            error = "bad file";
            return false;
        }
        bool build(Runtime&, std::string&) const override { return false; }
    };
    rt.scenes().add(std::make_shared<Broken>());
    rt.loadSceneNow(0);
    rt.loadScene("broken");
    rt.step(0.016f);
    EXPECT_EQ(rt.currentSceneName(), "menu");
    EXPECT_NE(rt.find("MenuRoot"), nullptr);
    EXPECT_EQ(rt.lastSceneError(), "bad file");
}

TEST_F(Scenes, FailedBuildLeavesNothingHalfBuilt) {
    rt.scenes().add("half", [](Runtime& r) { r.createObject("Half").addComponent<Marker>(); });
    struct Failing : Scene {
        std::string n = "failing";
        const std::string& name() const override { return n; }
        bool build(Runtime& r, std::string& error) const override {
            // Made before the failure is reported, so the runtime has to remove it again when
            // build returns false.
            r.createObject("Partial").addComponent<Marker>();
            error = "missing reference";
            return false;
        }
    };
    rt.scenes().add(std::make_shared<Failing>());
    EXPECT_FALSE(rt.loadSceneNow(rt.scenes().indexOf("failing")));
    EXPECT_EQ(rt.findIncludingInactive("Partial"), nullptr);
    // A leftover marker would get its start in this frame and show up in the count.
    rt.step(0.016f);
    EXPECT_EQ(Marker::starts, 0);
    EXPECT_EQ(Marker::destroys, 0);  // never awoken, so never destroyed either
}

}  // namespace
}  // namespace dw
