// A process killed in the middle of its frames loses at most the frame it was in: every key
// holds the value of one and the same committed frame and the file is sound.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "settings_test_support.h"

namespace dw {
namespace {

using test::integrityOf;
using test::TempFolder;

constexpr int kKeysPerFrame = 8;

std::string keyOf(int i) {
    return "frame-key-" + std::to_string(i);
}

// The child: frames of changes, each committed by the runtime at the end of its frame and then
// reported to the parent through the pipe. Never returns.
[[noreturn]] void writeFrames(const std::filesystem::path& file, int firstFrame, int reportFd) {
    Log::setEcho(false);
    Runtime runtime;
    Settings& settings = runtime.installService(Settings::openFile(runtime, file));
    for (int frame = firstFrame; frame < firstFrame + 1000000; ++frame) {
        for (int i = 0; i < kKeysPerFrame; ++i) settings.setInt(keyOf(i), frame);
        settings.setString("frame-label", "frame " + std::to_string(frame));
        runtime.step(1.0f / 60.0f);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
    _exit(0);
}

TEST(SettingsKillTest, AKilledWriterLeavesOneWholeFrame) {
    Log::setEcho(false);
    TempFolder folder{"settings"};
    const std::filesystem::path file = folder / "settings.db";
    int lastFrame = 0;

    // Each round kills the writer at a different depth of its stream and carries on from what
    // the previous round left.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int killAfter = 20 + 13 * round;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeFrames(file, lastFrame + 1, pipeFds[1]);
        }
        close(pipeFds[1]);
        int reported = 0;
        int committedFrames = 0;
        while (committedFrames < killAfter &&
               read(pipeFds[0], &reported, sizeof reported) == sizeof reported) {
            ++committedFrames;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_EQ(committedFrames, killAfter) << "the writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(integrityOf(file), "ok");
        Runtime runtime;
        auto settings = Settings::openFile(runtime, file);
        const int frame = settings->getInt(keyOf(0), -1);
        EXPECT_GE(frame, reported);  // nothing committed is lost
        for (int i = 1; i < kKeysPerFrame; ++i)
            EXPECT_EQ(settings->getInt(keyOf(i), -1), frame) << keyOf(i);
        EXPECT_EQ(settings->getString("frame-label"), "frame " + std::to_string(frame));
        EXPECT_EQ(settings->all().size(), static_cast<std::size_t>(kKeysPerFrame + 1));
        lastFrame = frame;
    }
}

}  // namespace
}  // namespace dw
