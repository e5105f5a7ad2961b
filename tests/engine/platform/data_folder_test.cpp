/*
 * Exercises DataFolder: the default location, the file names it takes, and reading and writing
 * within a scratch folder. The fixture empties the log before each test, because refusals are
 * checked by their log lines as well as by results. Failures come back as values: writeFile
 * returns an error text that is empty on success, readFile a result that is not ok, and filePath
 * an empty path. Tests of the default location change the environment through guards that undo
 * their change at the end of their scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which is a different case from setting it
    // to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change below, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Both ways back are needed: a variable that did not exist before has to be removed again, not
    // left with the test's value.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // The pointer is kept and the text is not copied, so the name must outlive the guard, as a
    // string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dw::Log::setEcho(false);
        // Lines left by an earlier test would otherwise satisfy a Log::contains check in this one.
        dw::Log::clear();
    }

    dw::test::TempFolder folder_{"data-folder"};
    // Refers into folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const fs::path& scratch_ = folder_.path();
};

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST_F(DataFolderTest, DefaultPathFollowsXdgDataHomeThenHome) {
    // Holds for the three blocks below, while each block sets or removes XDG_DATA_HOME for itself
    // and undoes that at its closing brace.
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

TEST_F(DataFolderTest, OnlyPlainFileNamesAreAccepted) {
    struct Case {
        std::string name;
        const char* why;
    };
    // The name with a NUL is given its length, 5 + 1 + 4 = 10 bytes; without it the string would
    // end at "promo" and the case would test an ordinary name. Percent signs are refused where
    // they encode a separator, a dot or a NUL.
    const Case refused[] = {
        {"", "empty"},
        {".", "the folder itself"},
        {"..", "the parent"},
        {"../x", "a separator and the parent"},
        {"a/b", "a separator"},
        {"/etc/passwd", "an absolute path"},
        {"a\\b", "a backslash"},
        {"..\\x", "a backslash and the parent"},
        {"x..", "a dot-dot"},
        {std::string("promo\0.png", 10), "a NUL"},
        {"promo\n.png", "a control byte"},
        {"promo\x7f.png", "DEL"},
        {"..%2fsettings.db", "an encoded slash"},
        {"a%2Fb", "an encoded slash, upper case"},
        {"a%5cb", "an encoded backslash"},
        {"%2e%2e", "encoded dots"},
        {"promo%00.png", "an encoded NUL"},
        {".hidden", "hidden"},
        {"a.png.", "a trailing dot"},
        {"a.png ", "a trailing space"},
        {"CON", "a device"},
        {"nul.png", "a device with an extension"},
        {"com1", "a numbered device"},
        {"LPT9.txt", "a numbered device with an extension"},
        {std::string(129, 'a'), "longer than 128 bytes"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(dw::DataFolder::isSafeFileName(c.name));
    }
    // Near misses of the refused names: %20 encodes a mere space, "console" only begins like a
    // device, com10 has one digit too many, and 128 bytes is the longest name allowed.
    for (const std::string& name :
         {std::string("promo.png"), std::string("alpha.png"), std::string("a b.png"),
          std::string("promo%20two.png"), std::string("console.png"), std::string("com10"),
          std::string(128, 'a')}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(dw::DataFolder::isSafeFileName(name));
    }
}

TEST_F(DataFolderTest, AReservedNameIsRefusedAndItsFileLeftAlone) {
    dw::DataFolder folder(scratch_);
    folder.reserveName("settings.db");
    // Written directly, since the folder itself refuses the name from here on.
    std::ofstream(scratch_ / "settings.db") << "stored";
    // The second spelling shows that letter case is ignored, which matters on file systems where
    // both names mean the same file.
    for (const char* name : {"settings.db", "SETTINGS.DB"}) {
        SCOPED_TRACE(name);
        dw::Log::clear();
        EXPECT_NE(folder.writeFile(name, bytesOf("replaced")), "");
        EXPECT_FALSE(folder.readFile(name).ok());
        EXPECT_TRUE(dw::Log::contains("keeps that file for itself"));
    }
    EXPECT_TRUE(folder.isReservedName("settings.db"));
    // The whole name has to match; a longer name that begins with a reserved one stays free.
    EXPECT_FALSE(folder.isReservedName("settings.db-wal"));
    EXPECT_EQ(dw::readFileBytes(scratch_ / "settings.db", 100).bytes, bytesOf("stored"));
}

TEST_F(DataFolderTest, WritesReadsAndReplacesFilesInAFolderMadeOnDemand) {
    // Neither of the two folders exists yet, so the first write has to make both.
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

    // An empty file is a valid one: the read is ok with no bytes, unlike the missing file below,
    // which is an error.
    ASSERT_EQ(folder.writeFile("empty.png", {}), "");
    read = folder.readFile("empty.png");
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.bytes.empty());

    EXPECT_FALSE(folder.readFile("missing.png").ok());
}

TEST_F(DataFolderTest, UnsafeNamesAreRefusedWithALogLineAndTouchNothing) {
    dw::DataFolder folder(scratch_ / "deepwake");
    // Makes the folder first, so that "../x" would have an existing place to start from if it got
    // through.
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
    // Where "../x" and "a/b" would have ended up, seen from the data folder.
    EXPECT_FALSE(fs::exists(scratch_ / "x"));
    EXPECT_FALSE(fs::exists(scratch_ / "deepwake" / "a"));
    EXPECT_EQ(folder.readFile("keep.png").bytes, bytesOf("kept"));
}

TEST_F(DataFolderTest, OnlyRegularFilesOfAFewMegabytesAreRead) {
    dw::DataFolder folder(scratch_);
    fs::create_directory(scratch_ / "folder.png");
    dw::FileReadResult read = folder.readFile("folder.png");
    EXPECT_EQ(read.error, "data file " + (scratch_ / "folder.png").string() +
                              " is a folder, not a regular file");

    {
        // The block closes the stream, so the file has its full size on disk before it is read.
        std::ofstream large(scratch_ / "large.png", std::ios::binary);
        // Seeking to the limit and writing one byte gives a file of kMaxFileBytes + 1 bytes, the
        // smallest that is too large, without writing the content before it.
        large.seekp(static_cast<std::streamoff>(dw::DataFolder::kMaxFileBytes));
        large.put('x');
    }
    read = folder.readFile("large.png");
    EXPECT_NE(read.error.find("is larger than 64 MiB"), std::string::npos) << read.error;
    EXPECT_TRUE(read.bytes.empty());
}

TEST_F(DataFolderTest, ALogLineShowsControlBytesEscaped) {
    dw::DataFolder folder(scratch_);
    // The explicit length of 5 keeps the final NUL in the name. The slash gets it refused, and the
    // log must then show the line feed and the NUL as \x0a and \x00.
    EXPECT_TRUE(folder.filePath(std::string("a/\nb\0", 5)).empty());
    EXPECT_TRUE(dw::Log::contains("\"a/\\x0ab\\x00\""));
}

}  // namespace
