/*
 * Checks which links dw::LinkOpener accepts and how it starts a program for them. The fixture
 * tests replace the launcher with a recorder, so openLink() runs its own checks but starts
 * nothing, and the tests then compare the recorded argument lists. The last two tests call
 * startProgram() directly and do start a real process. Log state is shared by the whole program,
 * so tests that look for a message clear it first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dw::Log::setEcho(false);
        dw::Log::clear();
        // The recorder captures this fixture, so it may stay installed only while the fixture
        // lives. Its return value stands for whether the program could be started.
        dw::LinkOpener::setLauncher([this](const Argv& argv) {
            launched_.push_back(argv);
            return launcherResult_;
        });
    }
    // The launcher is static and outlives the fixture; replacing it here keeps a later openLink()
    // from calling into a destroyed object.
    void TearDown() override { dw::LinkOpener::setLauncher({}); }

    std::vector<Argv> launched_;
    bool launcherResult_ = true;
};

TEST_F(LinkOpenerTest, RefusesAnythingButWebAndStoreLinks) {
    // The link with a NUL needs its explicit length: 20 characters up to the last slash, then the
    // NUL and the x make 22. Built from the plain literal it would stop at the NUL and become an
    // acceptable link.
    const std::string refused[] = {"javascript:alert(1)",
                                   "file:///etc/passwd",
                                   "ftp://example.com/x",
                                   "data:text/html,hi",
                                   "",
                                   "https://",
                                   "market:details?id=x",
                                   " https://example.com",
                                   "-https://example.com",
                                   "https://example.com/\nrm",
                                   std::string("https://example.com/\0x", 22),
                                   "https://a\x7f"};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        // Without this, the message of an earlier link would satisfy the check for this one.
        dw::Log::clear();
        EXPECT_FALSE(dw::LinkOpener::openLink(url));
        EXPECT_TRUE(dw::Log::contains("Refused to open link"));
    }
    EXPECT_TRUE(launched_.empty());
}

TEST_F(LinkOpenerTest, HandsTheLinkIntactAsOneArgumentOfXdgOpen) {
    const std::string accepted[] = {
        "https://example.com/a b\"c'd", "http://example.com/$(reboot);`x`|&",
        "market://details?id=com.deepwake.game", "HTTPS://EXAMPLE.COM/"};
    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        launched_.clear();
        EXPECT_TRUE(dw::LinkOpener::openLink(url));
        ASSERT_EQ(launched_.size(), 1u);
        EXPECT_EQ(launched_[0], (Argv{"xdg-open", url}));
    }
}

TEST_F(LinkOpenerTest, ReportsALauncherThatCouldNotStart) {
    launcherResult_ = false;
    EXPECT_FALSE(dw::LinkOpener::openLink("https://example.com"));
    EXPECT_EQ(launched_.size(), 1u);
}

// The real launcher, with a harmless program: the argument reaches it unsplit and uninterpreted.
TEST(LinkOpenerStartProgram, StartsAProgramWithoutAShell) {
    dw::Log::setEcho(false);
    const dw::test::TempFolder scratch("link-opener");
    const fs::path& folder = scratch.path();
    // A shell would split this name at the space and the semicolon and run the part in $(...).
    // Only a program given the whole string as one argument creates exactly this file.
    const fs::path target = folder / "a b;touch c$(touch d)'\"";
    ASSERT_TRUE(dw::LinkOpener::startProgram({"touch", target.string()}));

    // The child runs on its own; give it plenty of time to make its one file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(target) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(fs::exists(target));
    // One entry means that nothing besides the target was created in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(LinkOpenerStartProgram, AMissingProgramIsAnErrorWithALogLine) {
    dw::Log::setEcho(false);
    dw::Log::clear();
    EXPECT_FALSE(dw::LinkOpener::startProgram({"deepwake-no-such-program"}));
    EXPECT_FALSE(dw::LinkOpener::startProgram({}));
    EXPECT_TRUE(dw::Log::contains("Cannot start deepwake-no-such-program"));
}

}  // namespace
