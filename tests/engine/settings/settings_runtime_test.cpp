// The stored settings as a service of the runtime: what a frame writes is on disk when the frame
// ends, and what is written up to the very end of a run is on disk after it.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "settings_test_support.h"

namespace dw {
namespace {

using test::rowsOnDisk;
using test::TempFolder;

constexpr float kFrame = 1.0f / 60.0f;

// Adds a take bonus every frame, and leaves a mark when it goes.
class BonusKeeper : public Component {
public:
    void update() override {
        Settings& settings = runtime().service<Settings>();
        settings.setInt("Totalscore", settings.getInt("Totalscore") + 300);
    }
    void onDestroy() override { runtime().service<Settings>().setString("LastWords", "gone"); }
};

class SettingsRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        runtime = std::make_unique<Runtime>();
        runtime->installService(Settings::openFile(*runtime, file));
    }
    [[nodiscard]] SettingValue onDisk(const std::string& key) const {
        auto rows = rowsOnDisk(file);
        auto it = rows.find(key);
        return it == rows.end() ? SettingValue(std::string("<missing>")) : it->second;
    }

    TempFolder folder{"settings"};
    std::filesystem::path file = folder / "data/settings.db";
    std::unique_ptr<Runtime> runtime;
};

TEST_F(SettingsRuntimeTest, WritesOfAFrameAreOnDiskWhenTheFrameEnds) {
    runtime->createObject("Controller").addComponent<BonusKeeper>();
    runtime->step(kFrame);
    EXPECT_EQ(onDisk("Totalscore"), SettingValue(300));
    runtime->step(kFrame);
    EXPECT_EQ(onDisk("Totalscore"), SettingValue(600));
    EXPECT_FALSE(runtime->service<Settings>().hasPendingChanges());
}

TEST_F(SettingsRuntimeTest, AnObjectDestroyedInAFrameHasItsLastWritesInThatFrame) {
    SceneObject& controller = runtime->createObject("Controller");
    controller.addComponent<BonusKeeper>();
    runtime->step(kFrame);
    runtime->destroy(controller);  // removed at the end of the next frame, before the commit
    runtime->step(kFrame);
    EXPECT_EQ(onDisk("LastWords"), SettingValue(std::string("gone")));
}

TEST_F(SettingsRuntimeTest, ShutdownCommitsAndSoDoWritesAfterIt) {
    runtime->createObject("Controller").addComponent<BonusKeeper>();
    runtime->step(kFrame);
    runtime->service<Settings>().setInt("Level", 4);  // between frames: no end of frame follows
    runtime->shutdown();
    EXPECT_EQ(onDisk("Level"), SettingValue(4));
    // The controller's goodbye came after the quit phase; the store still writes it as it closes.
    runtime.reset();
    EXPECT_EQ(onDisk("LastWords"), SettingValue(std::string("gone")));
}

TEST(SettingsServiceTest, TheRuntimeMakesAStoreInMemoryWhenNoneIsInstalled) {
    Runtime runtime;
    Settings& settings = runtime.service<Settings>();
    EXPECT_TRUE(settings.file().empty());
    settings.setInt("Level", 2);
    runtime.step(kFrame);
    EXPECT_FALSE(settings.hasPendingChanges());
    EXPECT_EQ(&runtime.service<Settings>(), &settings);
}

}  // namespace
}  // namespace dw
