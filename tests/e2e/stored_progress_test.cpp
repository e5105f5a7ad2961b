// The stored settings through the real executable: a store path that is not a regular file is
// refused before the first frame, and the game plays on with its settings in memory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DeepwakeRun.h"

namespace e2e {
namespace {

TEST(StoredProgress, AFifoOrALinkInPlaceOfTheStoreIsRefusedAndTheGamePlaysInMemory) {
    struct Case {
        const char* name;
        const char* what;
    } cases[] = {{"fifo", "is a FIFO"}, {"dangling link", "is a symbolic link"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeepwakeRun run;
        std::filesystem::create_directories(run.dataDir());
        const std::filesystem::path store = run.dataDir() / "settings.db";
        const std::filesystem::path outside = run.dataDir().parent_path() / "elsewhere.db";
        if (std::string(c.name) == "fifo") {
            ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(outside, store);
        }
        // A FIFO used to hang the game here before its first frame.
        Report r = run.play({{3, click("PlayButton")}}, 15);
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(r.sceneName(), "mission");
        EXPECT_EQ(r.setting("Level"), 1);  // the run's settings, in memory
        EXPECT_TRUE(r.logContains(std::string("settings.db ") + c.what));
        EXPECT_TRUE(r.logContains("in memory only"));
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
}

}  // namespace
}  // namespace e2e
