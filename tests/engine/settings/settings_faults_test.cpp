// The stored settings on a bad disk: damaged files are moved aside, unwritable ones keep the
// values in memory (reported once) until a later commit can land them.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "settings_test_support.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::integrityOf;
using test::rowsOnDisk;
using test::TempFolder;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

std::vector<fs::path> filesMatching(const fs::path& folder, const std::string& part) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

/// Lowers the process's file-size limit so every write past `bytes` fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing us
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
};

bool canCreateFileIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    std::ofstream out(probe);
    bool made = static_cast<bool>(out);
    out.close();
    std::error_code ec;
    fs::remove(probe, ec);
    return made;
}

class SettingsFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    std::unique_ptr<Settings> open() { return Settings::openFile(runtime, file); }
    void storeSample(int rows = 3) {
        auto settings = open();
        for (int i = 0; i < rows; ++i)
            settings->setString("imgLink" + std::to_string(i), std::string(200, 'a' + i % 26));
        settings->setInt("Totalscore", 1500);
        settings->commit();
    }

    // Runs the scenario as an unprivileged user: permissions do not stop root (as in CI), so
    // there it runs in a child process as "nobody".
    template <class Scenario>
    void runUnprivileged(Scenario scenario) {
        if (geteuid() != 0) {
            scenario();
            return;
        }
        constexpr uid_t kNobody = 65534;
        constexpr int kCannotDrop = 77;
        ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(kCannotDrop);
            scenario();
            _exit(::testing::Test::IsSkipped()    ? kCannotDrop
                  : ::testing::Test::HasFailure() ? 1
                                                  : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotDrop)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
    }

    TempFolder folder{"settings"};
    fs::path file = folder / "settings.db";
    Runtime runtime;
};

// --- Damaged files -----------------------------------------------------------------------------

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

TEST_F(SettingsFaultTest, ADamagedFileIsMovedAsideAndTheGameStartsAfresh) {
    const std::vector<Damage> damages{
        {"text instead of a database",
         [](const fs::path& f) {
             fs::remove(f);
             writeBytes(f, std::string(8192, 'x'));
         }},
        {"a database header over noise",
         [](const fs::path& f) {
             std::string bytes = readBytes(f).substr(0, 100) + noise(8000, 1);
             fs::remove(f);
             writeBytes(f, bytes);
         }},
        {"noise over a page of the table",
         [](const fs::path& f) { writeBytes(f, noise(4096, 2), 4096); }},
        {"a damaged file with a leftover log",
         [](const fs::path& f) {
             writeBytes(f, noise(4096, 3), 0);
             writeBytes(f.string() + "-wal", noise(4096, 4));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        for (const fs::path& old : filesMatching(folder.path(), "settings.db")) fs::remove(old);
        storeSample(60);
        damage.apply(file);
        const std::string damagedBytes = readBytes(file);
        Log::clear();

        auto settings = open();
        EXPECT_TRUE(settings->all().empty());
        EXPECT_TRUE(settings->isWritable());
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].text.find("moved it aside"), std::string::npos)
            << Log::lines()[0].text;

        std::vector<fs::path> movedAside = filesMatching(folder.path(), "settings.db.corrupt-");
        ASSERT_FALSE(movedAside.empty());
        EXPECT_EQ(readBytes(movedAside.front()), damagedBytes);  // kept as it was, for a look later
        EXPECT_NE(Log::lines()[0].text.find(movedAside.front().string()), std::string::npos);

        settings->setInt("Level", 2);
        settings->commit();
        settings.reset();
        EXPECT_EQ(integrityOf(file), "ok");
        std::map<std::string, SettingValue> expected{{"Level", 2}};
        EXPECT_EQ(rowsOnDisk(file), expected);
    }
}

TEST_F(SettingsFaultTest, AFileThatIsNotOursIsMovedAside) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE settings (name TEXT, amount REAL)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    auto settings = open();
    EXPECT_TRUE(settings->isWritable());
    EXPECT_EQ(Log::count("moved it aside"), 1u);
    EXPECT_EQ(filesMatching(folder.path(), ".corrupt-").size(), 1u);
}

TEST_F(SettingsFaultTest, MovingAsideTwiceInOneSecondKeepsBothFiles) {
    for (int i = 0; i < 2; ++i) {
        writeBytes(file, std::string(4096, static_cast<char>('p' + i)));
        open();
    }
    EXPECT_EQ(filesMatching(folder.path(), ".corrupt-").size(), 2u);
    EXPECT_EQ(Log::count("moved it aside"), 2u);
}

// --- Disks that refuse writes ------------------------------------------------------------------

TEST_F(SettingsFaultTest, ADirectoryInTheWayKeepsTheValuesInMemoryUntilTheWayIsClear) {
    fs::create_directory(file);
    auto settings = open();
    EXPECT_FALSE(settings->isWritable());
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("cannot be written"), std::string::npos)
        << Log::lines()[0].text;

    for (int frame = 1; frame <= 5; ++frame) {
        settings->setInt("Totalscore", frame * 100);
        settings->setString("ID_2", "unit-" + std::to_string(frame));
        settings->commit();
    }
    EXPECT_EQ(Log::lines().size(), 1u);  // once, not every frame
    EXPECT_TRUE(settings->hasPendingChanges());
    EXPECT_EQ(settings->getInt("Totalscore"), 500);
    EXPECT_TRUE(fs::is_directory(file));  // not a damaged file: left where it is

    fs::remove(file);
    settings->commit();
    EXPECT_TRUE(settings->isWritable());
    EXPECT_FALSE(settings->hasPendingChanges());
    EXPECT_EQ(Log::count("written to " + file.string() + " again"), 1u);
    std::map<std::string, SettingValue> expected{{"ID_2", std::string("unit-5")},
                                                 {"Totalscore", 500}};
    EXPECT_EQ(rowsOnDisk(file), expected);
}

TEST_F(SettingsFaultTest, ChangesThatNeverLandAreReportedAtTheEnd) {
    fs::create_directory(file);
    auto settings = open();
    settings->setInt("Totalscore", 900);
    settings->commit();
    Log::clear();
    settings.reset();
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("1 change(s) could not be written"), std::string::npos)
        << Log::lines()[0].text;
}

TEST_F(SettingsFaultTest, NoChangesMeansNoRetry) {
    fs::create_directory(file);
    auto settings = open();
    Log::clear();
    fs::remove(file);
    settings->commit();
    EXPECT_FALSE(fs::exists(file));  // nothing to write, so the disk was not touched
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsFaultTest, AFullDiskKeepsTheChangesAndLandsThemWhenSpaceReturns) {
    auto settings = open();
    settings->setString("ID_2", "unit");
    settings->setInt("Level", 1);
    settings->commit();
    {
        FileSizeLimit full(1);
        for (int frame = 2; frame <= 6; ++frame) {
            settings->setInt("Level", frame);
            settings->setInt("Totalscore", frame * 100);
            settings->commit();
        }
        EXPECT_FALSE(settings->isWritable());
        EXPECT_TRUE(settings->hasPendingChanges());
    }
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("cannot be written"), std::string::npos)
        << Log::lines()[0].text;
    EXPECT_TRUE(filesMatching(folder.path(), ".corrupt-").empty());  // a full disk is no damage

    settings->commit();
    EXPECT_TRUE(settings->isWritable());
    EXPECT_EQ(Log::count("written to " + file.string() + " again"), 1u);
    settings.reset();
    EXPECT_EQ(integrityOf(file), "ok");
    std::map<std::string, SettingValue> expected{
        {"ID_2", std::string("unit")}, {"Level", 6}, {"Totalscore", 600}};
    EXPECT_EQ(rowsOnDisk(file), expected);
}

TEST_F(SettingsFaultTest, ReadOnlyPlacesKeepTheStoredValuesReadable) {
    auto scenario = [&] {
        struct Place {
            const char* name;
            fs::path target;
        };
        const std::vector<Place> places{{"read-only folder", folder.path()},
                                        {"read-only file", file}};
        for (const Place& place : places) {
            SCOPED_TRACE(place.name);
            storeSample();
            fs::permissions(place.target, fs::perms::owner_read | fs::perms::owner_exec);
            if (canCreateFileIn(folder.path()) && ::access(file.c_str(), W_OK) == 0) {
                fs::permissions(place.target, fs::perms::owner_all);
                GTEST_SKIP() << "permissions do not stop this user";
            }
            Log::clear();
            auto settings = open();
            EXPECT_EQ(settings->getInt("Totalscore"), 1500);
            EXPECT_FALSE(settings->isWritable());
            settings->setInt("Totalscore", 1600);
            settings->commit();
            settings->commit();
            EXPECT_EQ(Log::count("cannot be written"), 1u);
            EXPECT_TRUE(filesMatching(folder.path(), ".corrupt-").empty());

            fs::permissions(place.target, fs::perms::owner_all);
            settings->commit();
            EXPECT_TRUE(settings->isWritable());
            settings.reset();
            EXPECT_EQ(open()->getInt("Totalscore"), 1600);
        }
    };
    runUnprivileged(scenario);
}

TEST_F(SettingsFaultTest, AFileThatCannotBeReadIsMovedAside) {
    runUnprivileged([&] {
        storeSample();
        fs::permissions(file, fs::perms::none);
        if (::access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not stop this user";
        Log::clear();
        auto settings = open();
        EXPECT_TRUE(settings->isWritable());
        EXPECT_TRUE(settings->all().empty());
        EXPECT_EQ(Log::count("moved it aside"), 1u);
        EXPECT_EQ(filesMatching(folder.path(), ".corrupt-").size(), 1u);
    });
}

}  // namespace
}  // namespace dw
