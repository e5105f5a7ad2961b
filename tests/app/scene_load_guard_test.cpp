// A scene that fails to load while the game runs: a headless run ends with the error; in a window
// the player reads a short notice and is back in the main menu.

#include <gtest/gtest.h>

#include "app/automation/SceneLoadGuard.h"
#include "app/automation/SceneLoadNotice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"

namespace dw {
namespace {

// A scene whose file has an error: it is refused before the current scene is unloaded.
class BrokenScene final : public Scene {
public:
    explicit BrokenScene(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& name() const override { return name_; }
    bool build(Runtime&, std::string&) const override { return true; }
    bool prepare(std::string& error) const override {
        error = "scenes/" + name_ + ".json: /objects/0/components/0/type: unknown component type";
        return false;
    }

private:
    std::string name_;
};

class SceneLoadGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        rt.scenes().add("mainmenu", [](Runtime& r) { r.createObject("PlayButton"); });
        rt.scenes().add("loading", [](Runtime& r) { r.createObject("LoadingText"); });
        rt.scenes().add(std::make_shared<BrokenScene>("mission"));
        ASSERT_TRUE(rt.loadSceneNow(1));
    }
    void frame(float seconds = 1.0f / 60.0f) { rt.step(seconds); }
    /// The texts the GUI pass would draw this frame.
    std::vector<std::string> guiTexts() {
        Gui gui;
        gui.beginFrame(1280, 720);
        rt.callOnGui(gui);
        std::vector<std::string> texts;
        for (const GuiCommand& c : gui.commands()) texts.push_back(c.text);
        return texts;
    }

    Runtime rt;
};

TEST_F(SceneLoadGuardTest, AHeadlessRunEndsWithTheError) {
    SceneLoadGuard guard(rt, SceneLoadGuard::Mode::EndTheRun);
    frame();
    EXPECT_FALSE(guard.failed());
    rt.loadScene(2);
    frame();
    EXPECT_TRUE(guard.failed());
    ASSERT_EQ(guard.errors().size(), 1u);
    EXPECT_NE(guard.errors()[0].find("scenes/mission.json: /objects/0/components/0/type"),
              std::string::npos);
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(rt.currentSceneName(), "loading");  // the scene that failed never replaced it
    EXPECT_TRUE(Log::contains("the run ends with exit code 1"));
}

TEST_F(SceneLoadGuardTest, InAWindowThePlayerIsToldAndTakenBackToTheMenu) {
    SceneLoadGuard guard(rt, SceneLoadGuard::Mode::BackToTheMenu);
    rt.loadScene(2);
    frame();
    EXPECT_TRUE(guard.failed());
    EXPECT_FALSE(rt.quitRequested());
    frame();  // the menu loads at the end of this frame; the notice is kept across the load
    EXPECT_EQ(rt.currentSceneName(), "mainmenu");
    EXPECT_EQ(guiTexts(), std::vector<std::string>{std::string(SceneLoadNotice::kText)});

    // A few seconds later the notice is gone, and a later failure is told again.
    frame(static_cast<float>(SceneLoadNotice::kSeconds) + 0.5f);
    guiTexts();
    frame();
    EXPECT_TRUE(guiTexts().empty());
    EXPECT_EQ(rt.findIncludingInactive("SceneLoadNotice"), nullptr);
    rt.loadScene(2);
    frame();
    frame();
    EXPECT_EQ(guard.errors().size(), 2u);
    EXPECT_EQ(rt.currentSceneName(), "mainmenu");
    EXPECT_FALSE(rt.quitRequested());
}

TEST_F(SceneLoadGuardTest, AMainMenuThatCannotLoadEitherEndsTheGame) {
    rt.scenes().clear();
    rt.scenes().add(std::make_shared<BrokenScene>("mainmenu"));
    rt.scenes().add("loading", [](Runtime& r) { r.createObject("LoadingText"); });
    rt.scenes().add(std::make_shared<BrokenScene>("mission"));
    SceneLoadGuard guard(rt, SceneLoadGuard::Mode::BackToTheMenu);
    rt.loadScene(2);
    frame();
    EXPECT_FALSE(rt.quitRequested());
    frame();
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(guard.errors().size(), 2u);
    EXPECT_TRUE(Log::contains("The main menu could not be loaded"));
}

}  // namespace
}  // namespace dw
