#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dw::Log::setEcho(false);
        dw::Log::clear();
    }

    dw::test::TempFolder folder_{"data-folder"};
    const fs::path& scratch_ = folder_.path();
};

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST_F(DataFolderTest, DefaultPathFollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/diver");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(dw::DataFolder::defaultPath(), fs::path("/srv/xdg/deepwake"));
    }
    {
        // A relative XDG_DATA_HOME is not a valid setting and is ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(dw::DataFolder::defaultPath(), fs::path("/home/diver/.local/share/deepwake"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(dw::DataFolder::defaultPath(), fs::path("/home/diver/.local/share/deepwake"));
    }
}

TEST_F(DataFolderTest, FileNamesMustStayInsideTheFolder) {
    const std::string refused[] = {"",     ".",
                                   "..",   "../x",
                                   "a/b",  "/etc/passwd",
                                   "a\\b", "..\\x",
                                   "x..",  std::string("promo\0.png", 10)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dw::DataFolder::isSafeFileName(name));
    }
    for (const char* name : {"promo.png", "alpha.png", ".hidden", "a b.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(dw::DataFolder::isSafeFileName(name));
    }
}

TEST_F(DataFolderTest, WritesReadsAndReplacesFilesInAFolderMadeOnDemand) {
    dw::DataFolder folder(scratch_ / "nested" / "deepwake");
    EXPECT_FALSE(folder.exists("promo.png"));
    EXPECT_FALSE(fs::exists(folder.path())) << "nothing is made before the first write";

    ASSERT_EQ(folder.writeFile("promo.png", bytesOf("first")), "");
    EXPECT_TRUE(folder.exists("promo.png"));
    EXPECT_EQ(folder.filePath("promo.png"), scratch_ / "nested" / "deepwake" / "promo.png");

    ASSERT_EQ(folder.writeFile("promo.png", bytesOf("second")), "");
    dw::FileReadResult read = folder.readFile("promo.png");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bytes, bytesOf("second"));
    // Only the file itself is left: the temporary of the replacing write is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    ASSERT_EQ(folder.writeFile("empty.png", {}), "");
    read = folder.readFile("empty.png");
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.bytes.empty());

    EXPECT_FALSE(folder.readFile("missing.png").ok());
}

TEST_F(DataFolderTest, UnsafeNamesAreRefusedWithALogLineAndTouchNothing) {
    dw::DataFolder folder(scratch_ / "deepwake");
    ASSERT_EQ(folder.writeFile("keep.png", bytesOf("kept")), "");
    for (const char* name : {"../x", "a/b", ".."}) {
        SCOPED_TRACE(name);
        dw::Log::clear();
        EXPECT_NE(folder.writeFile(name, bytesOf("escaped")), "");
        EXPECT_FALSE(folder.readFile(name).ok());
        EXPECT_FALSE(folder.exists(name));
        EXPECT_TRUE(folder.filePath(name).empty());
        EXPECT_TRUE(dw::Log::contains("Refused data file name"));
    }
    EXPECT_FALSE(fs::exists(scratch_ / "x"));
    EXPECT_FALSE(fs::exists(scratch_ / "deepwake" / "a"));
    EXPECT_EQ(folder.readFile("keep.png").bytes, bytesOf("kept"));
}

TEST_F(DataFolderTest, ALogLineShowsControlBytesEscaped) {
    dw::DataFolder folder(scratch_);
    EXPECT_TRUE(folder.filePath(std::string("a/\nb\0", 5)).empty());
    EXPECT_TRUE(dw::Log::contains("\"a/\\x0ab\\x00\""));
}

}  // namespace
