// The stored settings' contract: types, defaults, deletion, listing, and what survives a reopen.

#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "settings_test_support.h"

namespace dw {
namespace {

using test::rowsOnDisk;
using test::TempFolder;

// GoogleTest builds a new fixture object for each test, so each one gets its own folder and
// runtime. A Settings made in a test body is destroyed before either of them.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Some tests end by expecting no log lines. Clearing here makes those checks count only
        // what the test itself logged.
        Log::clear();
    }
    // Each call opens the same path, so calling it again after the first store has gone out of
    // scope is the reopen that the persistence tests rely on.
    std::unique_ptr<Settings> open() { return Settings::openFile(runtime, folder / "settings.db"); }

    TempFolder folder{"settings"};
    Runtime runtime;
};

TEST_F(SettingsTest, MissingKeysAndKeysOfTheOtherTypeReadTheDefault) {
    Settings settings(runtime);
    settings.setInt("Level", 3);
    settings.setString("ID_2", "unit-7");

    EXPECT_EQ(settings.getInt("Totalscore"), 0);
    EXPECT_EQ(settings.getInt("Totalscore", 42), 42);
    EXPECT_EQ(settings.getString("storeLink0"), "");
    EXPECT_EQ(settings.getString("storeLink0", "none"), "none");
    EXPECT_EQ(settings.getInt("Level", -1), 3);
    EXPECT_EQ(settings.getString("ID_2", "x"), "unit-7");
    // An int is not a string and a string is not an int, however it reads.
    EXPECT_EQ(settings.getString("Level", "x"), "x");
    EXPECT_EQ(settings.getInt("ID_2", -1), -1);
    // "12" would parse as a number, but the stored type decides: getInt must give its default
    // rather than convert.
    settings.setString("Number", "12");
    EXPECT_EQ(settings.getInt("Number", -1), -1);
}

TEST_F(SettingsTest, WritingTheOtherTypeReplacesTheValue) {
    Settings settings(runtime);
    settings.setInt("k", 5);
    settings.setString("k", "five");
    // A key holds one value of one type. The int 5 is not kept beside the string, so the int read
    // falls back to -1.
    EXPECT_EQ(settings.getInt("k", -1), -1);
    EXPECT_EQ(settings.getString("k"), "five");
    settings.setInt("k", 6);
    EXPECT_EQ(settings.getInt("k"), 6);
    EXPECT_EQ(settings.getString("k", "x"), "x");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
    Settings settings(runtime);
    settings.setInt("a", 1);
    settings.setString("b", "two");
    settings.setInt("c", 3);
    EXPECT_TRUE(settings.hasKey("a"));

    settings.deleteKey("a");
    // Deleting a key that was never written must do nothing and leave the other keys alone.
    settings.deleteKey("never-there");
    EXPECT_FALSE(settings.hasKey("a"));
    EXPECT_EQ(settings.getInt("a", 9), 9);
    EXPECT_TRUE(settings.hasKey("b"));

    settings.setInt("a", 4);  // a deleted key can be written again
    EXPECT_EQ(settings.getInt("a"), 4);

    settings.deleteAll();
    // Reads see the deletion at once; the commit comes only afterwards.
    EXPECT_TRUE(settings.all().empty());
    EXPECT_FALSE(settings.hasKey("b"));
    settings.commit();
    EXPECT_FALSE(settings.hasPendingChanges());
}

TEST_F(SettingsTest, AllListsEveryKeySortedWithItsValue) {
    Settings settings(runtime);
    settings.setInt("Totalscore", 900);
    settings.setString("ID_2", "unit");
    settings.setInt("Level", 2);
    settings.setInt("Gone", 1);
    settings.deleteKey("Gone");

    // The list is in key order, not in the order of writing, and the deleted "Gone" leaves no
    // entry behind.
    std::vector<Settings::Entry> expected{
        {"ID_2", std::string("unit")}, {"Level", 2}, {"Totalscore", 900}};
    EXPECT_EQ(settings.all(), expected);
}

TEST_F(SettingsTest, WritingTheSameValueIsNoChange) {
    auto settings = open();
    settings->setInt("Level", 2);
    settings->setString("ID_2", "unit");
    settings->commit();
    // Fatal on purpose: if changes were still pending here, the check after the repeated writes
    // would say nothing about them.
    ASSERT_FALSE(settings->hasPendingChanges());

    settings->setInt("Level", 2);
    settings->setString("ID_2", "unit");
    EXPECT_FALSE(settings->hasPendingChanges());
    settings->setInt("Level", 3);
    EXPECT_TRUE(settings->hasPendingChanges());
}

TEST_F(SettingsTest, ValuesDeletionsAndTypeChangesSurviveAReopen) {
    {
        auto settings = open();
        settings->setInt("Totalscore", 1200);
        settings->setInt("Level", 4);
        settings->setString("storeLink0", "https://example.org/store?id=1");
        settings->setString("Empty", "");
        // This is the smallest 32-bit int. It is written as a subtraction because 2147483648 does
        // not fit in an int before the minus is applied.
        settings->setInt("Negative", -2147483647 - 1);
        // The literal is split after \xA9 because a hex escape takes in every hex digit that
        // follows, and the "d" of "duse" is one.
        settings->setString("Unicode",
                            "m\xC3\xA9"
                            "duse \xF0\x9F\x90\x99");
        settings->setInt("Doomed", 1);
        settings->setInt("Switch", 1);
        // This commit puts "Doomed" and the int "Switch" in the file first, so the second commit
        // has to remove one existing row and change the type of another.
        settings->commit();
        settings->deleteKey("Doomed");
        settings->setString("Switch", "now a string");
        settings->setInt("Level", 5);
        settings->commit();
    }
    auto settings = open();
    // Capitals sort before small letters, which is why "storeLink0" comes after "Unicode".
    std::vector<Settings::Entry> expected{
        {"Empty", std::string()},
        {"Level", 5},
        {"Negative", -2147483647 - 1},
        {"Switch", std::string("now a string")},
        {"Totalscore", 1200},
        {"Unicode", std::string("m\xC3\xA9"
                                "duse \xF0\x9F\x90\x99")},
        {"storeLink0", std::string("https://example.org/store?id=1")},
    };
    EXPECT_EQ(settings->all(), expected);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsTest, DeleteAllSurvivesAReopenAndLaterWritesLand) {
    {
        auto settings = open();
        for (int i = 0; i < 10; ++i) settings->setInt("car" + std::to_string(i), i);
        settings->commit();
        // The deletion and the new write share one commit and must keep their order: "car1" ends
        // as 100 and the other nine keys are gone.
        settings->deleteAll();
        settings->setInt("car1", 100);
        settings->commit();
    }
    auto settings = open();
    std::vector<Settings::Entry> expected{{"car1", 100}};
    EXPECT_EQ(settings->all(), expected);
}

TEST_F(SettingsTest, NothingReachesTheFileBeforeCommitAndEverythingAfter) {
    auto settings = open();
    settings->setInt("Totalscore", 10);
    // rowsOnDisk reads through its own connection, so it sees committed rows only. It also reports
    // a failure if the table cannot be read, so opening the store must already have created it.
    EXPECT_TRUE(rowsOnDisk(settings->file()).empty());
    settings->commit();
    EXPECT_EQ(rowsOnDisk(settings->file()).at("Totalscore"), SettingValue(10));
}

TEST_F(SettingsTest, KeysAreDataNeverSql) {
    // Quotes, SQL wildcards, a parameter marker and the empty string are all ordinary keys and
    // must come back as distinct ones.
    const std::vector<std::string> keys{
        "'; DROP TABLE settings; --", "a\"b", "100%_", "key with spaces", "", "?1", "imgLink0",
    };
    {
        auto settings = open();
        for (std::size_t i = 0; i < keys.size(); ++i)
            settings->setInt(keys[i], static_cast<int>(i) + 1);
        settings->setString("ImageName_0", "x'); DELETE FROM settings; --");
        settings->commit();
    }
    auto settings = open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(settings->getInt(keys[i], -1), static_cast<int>(i) + 1)
            << "key [" << keys[i] << "]";
    }
    EXPECT_EQ(settings->getString("ImageName_0"), "x'); DELETE FROM settings; --");
}

TEST_F(SettingsTest, ALongRunStaysWholeWhileItsLogIsCheckpointed) {
    // Enough frames (about 20 MiB of log) for the log to be copied back into the file and to
    // start over several times while the frames keep coming.
    constexpr int kFrames = 1200;
    constexpr int kKeys = 20;
    {
        auto settings = open();
        for (int frame = 1; frame <= kFrames; ++frame) {
            for (int i = 0; i < kKeys; ++i) {
                // The frame number in front makes every value differ from the last frame's.
                // Without it the write would count as no change and the log would not grow.
                settings->setString("imgLink" + std::to_string(i),
                                    std::to_string(frame) + std::string(600, 'w'));
            }
            settings->setInt("Level", frame);
            settings->commit();
            // Stops at the first frame after which the store can no longer be written.
            ASSERT_TRUE(settings->isWritable());
        }
    }
    // Runs once the scope above has closed the store and before Settings opens the file again, so
    // it judges what the long run left behind.
    EXPECT_EQ(test::integrityOf(folder / "settings.db"), "ok");
    auto settings = open();
    EXPECT_EQ(settings->getInt("Level"), kFrames);
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(settings->getString("imgLink" + std::to_string(i)),
                  std::to_string(kFrames) + std::string(600, 'w'));
    }
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsTest, AMissingFolderIsMade) {
    // Neither "deep" nor "er" exists yet, so more than one folder level has to be made.
    std::filesystem::path file = folder / "deep/er/settings.db";
    {
        auto settings = Settings::openFile(runtime, file);
        EXPECT_TRUE(settings->isWritable());
        settings->setInt("Level", 1);
        settings->commit();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    // The store opened here is a temporary that closes at the end of the statement.
    EXPECT_EQ(Settings::openFile(runtime, file)->getInt("Level"), 1);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsTest, AStoreInMemoryWritesNoFile) {
    Settings settings(runtime);
    // An empty path is how a store without a file shows itself; it still counts as writable.
    EXPECT_TRUE(settings.file().empty());
    EXPECT_TRUE(settings.isWritable());
    settings.setInt("Level", 1);
    settings.commit();
    // Commit clears the pending state here too, although there is no file to write.
    EXPECT_FALSE(settings.hasPendingChanges());
    EXPECT_EQ(settings.getInt("Level"), 1);
}

}  // namespace
}  // namespace dw
