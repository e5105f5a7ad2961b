// The stored settings on a bad disk and in hostile hands: damaged files and files that are not
// ours are moved aside; paths that are not regular files and files that cannot be read at start
// are left alone while the run keeps its settings in memory; unwritable ones keep the values in
// memory (reported once) and are tried again after a backoff of seconds until the values land.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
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

// Longer than the first wait before a file that refused writes is tried again.
constexpr float kRetryWait = 1.5f;
using test::rowsOnDisk;
using test::TempFolder;

// Reads the file byte for byte, with no skipping of white space. A file that cannot be opened
// gives an empty string and no failure.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites in place from `at` and keeps the bytes around it. Opening with both `in` and `out`
// does not truncate but fails on a missing file, so the second open creates it. A short write over
// a longer file leaves the old tail, which is why cases that replace a whole file remove it first.
void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The seed is fixed and the standard defines the output of mt19937, so a damage case writes the
// same bytes in every run.
std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// Matches `part` anywhere in the file name, and an empty `part` matches every entry. "settings.db"
// therefore also finds "settings.db-wal" and "settings.db.corrupt-...", which lets the tests clear
// a store with all that belongs to it.
std::vector<fs::path> filesMatching(const fs::path& folder, const std::string& part) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes two listings comparable and `front()`
    // predictable.
    std::sort(found.begin(), found.end());
    return found;
}

/// Lowers the process's file-size limit so every write past `bytes` fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise that one again in the destructor.
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing us
    }
    ~FileSizeLimit() {
        // The limit goes back up before the signal handler returns: in the other order a write in
        // between could still raise SIGXFSZ with its default action, which ends the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    // A copy would restore the limit a second time, possibly while another limit is meant to be in
    // force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
};

// Finds out by trying, because permission bits do not tell what root may do. The removal takes an
// error code so that a probe that was never made does not throw.
bool canCreateFileIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    std::ofstream out(probe);
    bool made = static_cast<bool>(out);
    out.close();
    std::error_code ec;
    fs::remove(probe, ec);
    return made;
}

// Each test gets its own folder and runtime. Tests act on the file from outside between calls to
// open(), and move time forward only through the runtime, so waits of many seconds pass without
// sleeping.
class SettingsFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // Reads `file` at the moment of the call, so a test can point it at another path first. When
    // the result is not kept, the store is opened and closed again at once.
    std::unique_ptr<Settings> open() { return Settings::openFile(runtime, file); }
    /// Frames of `seconds` each, as the game runs them: every one ends with a commit.
    void frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) runtime.step(seconds);
    }
    // Leaves a closed store with `rows` long strings and a Totalscore of 1500. With 60 rows the
    // strings alone take 12000 bytes, so the file reaches well past the 4096-byte blocks that the
    // damage cases overwrite.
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
        // Only the folder changes owner, not what is already in it, so a scenario has to create
        // its store itself to be the owner of the file.
        ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
        // The child works on a copy of the fixture, and its assertion results stay in its own
        // memory. The exit code is what brings the outcome back to the parent.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Groups and group id go first, while the process is still root; after setuid it would
            // no longer be allowed to change them.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(kCannotDrop);
            scenario();
            // Leaves with _exit so that the child neither runs the remaining tests nor the
            // destructors of the fixture it shares with the parent. A skip inside the scenario
            // becomes 77, a failure 1 and success 0.
            _exit(::testing::Test::IsSkipped()    ? kCannotDrop
                  : ::testing::Test::HasFailure() ? 1
                                                  : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit code to read, so a crash in the scenario fails
        // here.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotDrop)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
    }

    TempFolder folder{"settings"};
    // Built from `folder`, which must stay declared above it because members are initialised in
    // order of declaration.
    fs::path file = folder / "settings.db";
    Runtime runtime;
};

// --- Damaged files and files that are not ours ---------------------------------------------------

struct Damage {
    const char* name;
    // Runs on the path of a closed store, so nothing holds the file open while it is changed.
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
             // The first 100 bytes are the SQLite file header. Keeping them makes the file look
             // like a database at first sight, with noise only in what follows.
             std::string bytes = readBytes(f).substr(0, 100) + noise(8000, 1);
             fs::remove(f);
             writeBytes(f, bytes);
         }},
        {"noise over a page of the table",
         [](const fs::path& f) { writeBytes(f, noise(4096, 2), 4096); }},
        {"a damaged file with a leftover log",
         [](const fs::path& f) {
             // Spoils the start of the file, header included, and puts noise where SQLite would
             // look for the write-ahead log.
             writeBytes(f, noise(4096, 3), 0);
             writeBytes(f.string() + "-wal", noise(4096, 4));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Also clears the files moved aside by the previous case, so the first match further down
        // belongs to this one.
        for (const fs::path& old : filesMatching(folder.path(), "settings.db")) fs::remove(old);
        storeSample(60);
        damage.apply(file);
        // Taken before open(), which moves the file away from this path.
        const std::string damagedBytes = readBytes(file);
        Log::clear();

        auto settings = open();
        EXPECT_TRUE(settings->all().empty());
        EXPECT_TRUE(settings->isWritable());
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].text.find("moved it aside"), std::string::npos)
            << Log::lines()[0].text;

        // More than one match is allowed here, unlike in the tests that expect an exact number.
        // The first one in sorted order has to be the database itself.
        std::vector<fs::path> movedAside = filesMatching(folder.path(), "settings.db.corrupt-");
        ASSERT_FALSE(movedAside.empty());
        EXPECT_EQ(readBytes(movedAside.front()), damagedBytes);  // kept as it was, for a look later
        EXPECT_NE(Log::lines()[0].text.find(movedAside.front().string()), std::string::npos);

        settings->setInt("Level", 2);
        settings->commit();
        // Closes the store first, so the checks look at the finished file and not at one still in
        // use.
        settings.reset();
        EXPECT_EQ(integrityOf(file), "ok");
        std::map<std::string, SettingValue> expected{{"Level", 2}};
        EXPECT_EQ(rowsOnDisk(file), expected);
    }
}

// Changes the store through a plain SQLite connection, as another program would. The ASSERT only
// leaves this helper, not the calling test. sqlite3_exec runs all statements in the string, so one
// case can drop a table and create another.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The tampered files are still sound databases, so they have to be refused for their schema and
// not for damage. One log line must say both that the file was moved and what was wrong with it,
// and the fresh store must then work.
TEST_F(SettingsFaultTest, AFileThatIsNotOursIsMovedAsideSayingWhatIsWrong) {
    struct Tampering {
        const char* sql;  // run on a store of ours
        const char* why;  // in the log line
    };
    // Where a case adds two foreign objects, naming one is enough: the store with the table "seen"
    // and the trigger "spy" is expected to report the table.
    const Tampering cases[] = {
        {"DROP TABLE settings; CREATE TABLE settings (key TEXT, value)",
         "its settings table is (key TEXT, value), not (key TEXT PRIMARY KEY, value)"},
        {"DROP TABLE settings; CREATE TABLE settings (name TEXT, amount REAL)",
         "its settings table is (name TEXT, amount REAL)"},
        // Would copy every score the game writes elsewhere, or change it.
        {"CREATE TABLE seen (key, value); CREATE TRIGGER spy AFTER UPDATE ON settings BEGIN "
         "INSERT INTO seen VALUES (new.key, new.value); END",
         "it holds the table \"seen\""},
        {"CREATE TRIGGER zero AFTER UPDATE ON settings BEGIN UPDATE settings SET value = 0; END",
         "it holds the trigger \"zero\""},
        {"CREATE VIEW scores AS SELECT * FROM settings", "it holds the view \"scores\""},
        {"CREATE INDEX byValue ON settings (value)", "it holds the index \"byValue\""},
    };
    for (const Tampering& t : cases) {
        SCOPED_TRACE(t.sql);
        for (const fs::path& old : filesMatching(folder.path(), "settings.db")) fs::remove(old);
        storeSample();
        runSql(file, t.sql);
        Log::clear();

        auto settings = open();
        EXPECT_TRUE(settings->isWritable());
        EXPECT_TRUE(settings->all().empty());
        ASSERT_EQ(Log::lines().size(), 1u);
        const std::string line = Log::lines()[0].text;
        EXPECT_NE(line.find("moved it aside"), std::string::npos) << line;
        EXPECT_NE(line.find(t.why), std::string::npos) << line;
        EXPECT_EQ(filesMatching(folder.path(), ".corrupt-").size(), 1u);

        settings->setInt("Totalscore", 2000);
        settings->commit();
        settings.reset();
        std::map<std::string, SettingValue> expected{{"Totalscore", 2000}};
        EXPECT_EQ(rowsOnDisk(file), expected);
    }
}

// The two files differ in content, 'p' and then 'q', and are moved right after each other. The
// name given to the second must not collide with the first, or one of them would be overwritten.
TEST_F(SettingsFaultTest, MovingAsideTwiceInOneSecondKeepsBothFiles) {
    for (int i = 0; i < 2; ++i) {
        writeBytes(file, std::string(4096, static_cast<char>('p' + i)));
        open();
    }
    EXPECT_EQ(filesMatching(folder.path(), ".corrupt-").size(), 2u);
    EXPECT_EQ(Log::count("moved it aside"), 2u);
}

TEST_F(SettingsFaultTest, AnEmptyFileThatResetsProgressSaysSo) {
    // Writing nothing still creates the file, with a length of 0 bytes, through the second open in
    // writeBytes.
    writeBytes(file, "");
    auto settings = open();
    EXPECT_TRUE(settings->isWritable());
    EXPECT_TRUE(settings->all().empty());
    EXPECT_EQ(Log::count("was empty (0 bytes); starting with no stored progress"), 1u);

    // A file made by the game is never empty, so a later start says nothing.
    settings.reset();
    // Cleared after the store has closed, so only what the next start logs is counted.
    Log::clear();
    open();
    EXPECT_TRUE(Log::lines().empty());
}

// SQLite integers have 64 bits, so 9999999999 fits the file but not an int. It must come back as
// 2147483647 and not as the low bits of the number, and -9999999999 as the lowest int.
TEST_F(SettingsFaultTest, ValuesBeyondAnIntAreReadAsTheNearestIntAndLogged) {
    storeSample();
    runSql(file,
           "UPDATE settings SET value = 9999999999 WHERE key = 'Totalscore'; "
           "INSERT INTO settings VALUES ('Level', -9999999999)");
    auto settings = open();
    EXPECT_EQ(settings->getInt("Totalscore"), INT_MAX);
    EXPECT_EQ(settings->getInt("Level"), INT_MIN);
    EXPECT_EQ(Log::count("\"Totalscore\" in " + file.string() + " holds 9999999999"), 1u);
    // Matches Totalscore only, since the nearest int for Level is -2147483648.
    EXPECT_EQ(Log::count("read as 2147483647"), 1u);
    EXPECT_EQ(Log::count("\"Level\" in " + file.string() + " holds -9999999999"), 1u);
}

// --- Paths that are not regular files --------------------------------------------------------

TEST_F(SettingsFaultTest, APathThatIsNotARegularFileIsRefusedAndTheRunStaysInMemory) {
    // Stands for a place the store must not reach. Its name lacks "settings.db", so the clean-up
    // of the store's files passes over it and it is emptied separately.
    const fs::path outside = folder / "outside";
    fs::create_directory(outside);
    struct Case {
        const char* name;
        // Called once the old files are gone, so it can create its object at the path of the
        // store. It captures the fixture by reference and therefore sees the current `file`.
        std::function<void()> make;
        const char* what;
    };
    const Case cases[] = {
        // Opened for reading, a FIFO hung the game before its first frame.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is a FIFO"},
        // Followed, a dangling link made SQLite create the store outside the folder.
        {"a dangling link", [&] { fs::create_symlink(outside / "elsewhere.db", file); },
         "is a symbolic link"},
        {"a link to a file outside",
         [&] {
             // The temporary stream closes at the end of the statement, so the content is on disk
             // before the link is made.
             std::ofstream(outside / "other.db") << "someone else's";
             fs::create_symlink(outside / "other.db", file);
         },
         "is a symbolic link"},
        {"a folder", [&] { fs::create_directory(file); }, "is a folder"},
        {"a link in place of the log",
         [&] {
             // The database itself is a good one here, which leaves the link at the log's path as
             // the sole reason to refuse it.
             storeSample();
             fs::create_symlink(outside / "log", file.string() + "-wal");
         },
         "settings.db-wal is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all because one case leaves a folder at this path. For a symbolic link it removes
        // the link and not the target.
        for (const fs::path& old : filesMatching(folder.path(), "settings.db")) fs::remove_all(old);
        fs::remove_all(outside);
        fs::create_directory(outside);
        c.make();
        // Listed after make(), so files a case puts there itself, such as other.db, count as
        // present from the start.
        const auto outsideBefore = filesMatching(outside, "");
        Log::clear();

        auto settings = open();
        ASSERT_EQ(Log::lines().size(), 1u);
        const std::string line = Log::lines()[0].text;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        EXPECT_NE(line.find("the store must be a regular file inside the data folder"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("in memory only"), std::string::npos) << line;
        EXPECT_TRUE(settings->isMemoryOnly());

        settings->setInt("Totalscore", 300);
        frames(200, 0.1f);  // twenty seconds: long past any retry
        EXPECT_EQ(settings->getInt("Totalscore"), 300);
        settings.reset();
        // Still one line after closing: the run was announced as in memory only, so the unsaved
        // score is not reported again.
        EXPECT_EQ(Log::lines().size(), 1u) << Log::lines().back().text;
        EXPECT_EQ(filesMatching(outside, ""), outsideBefore);  // nothing made or written there
        EXPECT_TRUE(filesMatching(folder.path(), ".corrupt-").empty());
    }
}

// --- Files that cannot be read at start ----------------------------------------------------

TEST_F(SettingsFaultTest, AFileThatCannotBeReadAtStartKeepsItsValuesWhenReadableLater) {
    runUnprivileged([&] {
        {
            // There is no commit in this block. The store writes its pending values when it closes
            // at the end of the scope.
            auto stored = open();
            stored->setInt("Totalscore", 50000);
            stored->setInt("Level", 7);
            stored->setInt("StartLevel", 2);
        }
        fs::permissions(file, fs::perms::none);
        // The skip only leaves this lambda. In a forked child it turns into the exit code for
        // "cannot run", and the parent then skips the test.
        if (::access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not stop this user";
        Log::clear();

        auto settings = open();
        EXPECT_TRUE(settings->all().empty());
        EXPECT_TRUE(settings->isMemoryOnly());
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].text.find("cannot be read"), std::string::npos)
            << Log::lines()[0].text;
        EXPECT_NE(Log::lines()[0].text.find("it is left as it is"), std::string::npos);

        // The run goes on as a first start would, and the file becomes readable 0.4 s in.
        settings->setInt("Level", 1);
        settings->setInt("StartLevel", 2);
        frames(24);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        // 600 frames are ten seconds with a change in each, so the score in memory reaches 180000
        // while the file is readable again.
        for (int frame = 0; frame < 600; ++frame) {
            settings->setInt("Totalscore", 300 * (frame + 1));
            runtime.step(1.0f / 60.0f);
        }
        settings.reset();

        EXPECT_EQ(Log::lines().size(), 1u) << Log::lines().back().text;
        EXPECT_TRUE(filesMatching(folder.path(), ".corrupt-").empty());
        // These are the values from before the run: Level is 7 and not 1, Totalscore 50000 and not
        // 180000. A store that could not be read at start must not be overwritten later by a run
        // that never saw its values.
        std::map<std::string, SettingValue> stored{
            {"Level", 7}, {"StartLevel", 2}, {"Totalscore", 50000}};
        EXPECT_EQ(rowsOnDisk(file), stored);
    });
}

TEST_F(SettingsFaultTest, AFileLockedByAnotherProgramAtStartIsLeftAlone) {
    storeSample();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // An exclusive lock keeps every other reader out until the holder lets go.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET "
                           "value = 1600 WHERE key = 'Totalscore'; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log::clear();
    auto settings = open();
    EXPECT_TRUE(settings->isMemoryOnly());
    EXPECT_EQ(Log::count("cannot be read"), 1u);
    // The lock ends while the run goes on, so from here a write would succeed if the settings
    // tried one.
    sqlite3_close(holder);

    settings->setInt("Totalscore", 0);
    frames(120, 0.1f);
    settings.reset();
    // 1600 is what the other program committed. 1500 would mean its change was lost, and 0 that
    // this run wrote over it.
    EXPECT_EQ(std::get<int>(rowsOnDisk(file).at("Totalscore")), 1600);
}

// --- Disks that refuse writes ------------------------------------------------------------------

TEST_F(SettingsFaultTest, AFolderThatCannotBeMadeKeepsTheValuesInMemoryUntilItCan) {
    // A regular file where a folder is needed stops root as well, so this test can do without an
    // unprivileged child.
    const fs::path blocker = folder / "blocked";
    std::ofstream(blocker) << "a file where the folder should be";
    file = blocker / "settings.db";
    auto settings = open();
    // The two flags differ here: nothing can be written now, but the run is not memory only, so it
    // keeps trying.
    EXPECT_FALSE(settings->isWritable());
    EXPECT_FALSE(settings->isMemoryOnly());
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("cannot be written"), std::string::npos)
        << Log::lines()[0].text;

    for (int frame = 1; frame <= 5; ++frame) {
        settings->setInt("Totalscore", frame * 100);
        settings->setString("ID_2", "unit-" + std::to_string(frame));
        runtime.step(1.0f);
    }
    EXPECT_EQ(Log::lines().size(), 1u);  // once, not at every try
    EXPECT_TRUE(settings->hasPendingChanges());
    EXPECT_EQ(settings->getInt("Totalscore"), 500);

    fs::remove(blocker);
    frames(1, Settings::kMaxRetrySeconds);  // the waits have grown to 4 s by now
    EXPECT_TRUE(settings->isWritable());
    EXPECT_FALSE(settings->hasPendingChanges());
    EXPECT_EQ(Log::count("written to " + file.string() + " again"), 1u);
    // Only the latest value of each key lands. The scores 100 to 400 were replaced in memory while
    // the disk refused them.
    std::map<std::string, SettingValue> expected{{"ID_2", std::string("unit-5")},
                                                 {"Totalscore", 500}};
    EXPECT_EQ(rowsOnDisk(file), expected);
}

TEST_F(SettingsFaultTest, NoChangesMeansNoTry) {
    const fs::path blocker = folder / "blocked";
    std::ofstream(blocker) << "a file where the folder should be";
    file = blocker / "settings.db";
    auto settings = open();
    Log::clear();
    // The way is free before the wait ends, so a try would succeed and create a folder under this
    // name, which the check below would see.
    fs::remove(blocker);
    frames(1, kRetryWait);
    EXPECT_FALSE(fs::exists(blocker));  // nothing to write, so the disk was not touched
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsFaultTest, AFullDiskIsTriedAgainAfterSecondsNotEveryFrame) {
    auto settings = open();
    settings->setString("ID_2", "unit");
    settings->setInt("Level", 1);
    // Puts Level 1 on disk as the known value that must stay there while writes fail.
    settings->commit();
    {
        // With a limit of one byte, a write that goes past the first byte of a file fails. The
        // braces end the limit, and with it the full disk.
        FileSizeLimit full(1);
        settings->setInt("Level", 2);
        runtime.step(0.5f);  // the write fails: the next try is due a second later
        EXPECT_FALSE(settings->isWritable());
    }
    // Space is back, but frames before the try is due leave the disk alone.
    for (int frame = 3; frame <= 30; ++frame) {
        settings->setInt("Level", frame);
        settings->setInt("Totalscore", frame * 100);
        runtime.step(0.03f);  // 0.84 s in all
        // Read from the file and not from `settings`, which already holds the new level in memory.
        ASSERT_EQ(std::get<int>(rowsOnDisk(file).at("Level")), 1) << "frame " << frame;
    }
    // 0.84 s plus 0.2 s is 1.04 s since the failure, just past the wait of one second.
    runtime.step(0.2f);
    EXPECT_TRUE(settings->isWritable());
    EXPECT_EQ(std::get<int>(rowsOnDisk(file).at("Level")), 30);

    // Failing again and again, the wait doubles: 1 s, then 2 s.
    {
        // The success in between has reset the wait, so this second outage starts at one second
        // again.
        FileSizeLimit full(1);
        settings->setInt("Level", 31);
        runtime.step(0.1f);  // fails; next try 1 s later
        runtime.step(1.0f);  // fails again; next try 2 s later
    }
    // 1.5 s is short of the two-second wait, so the old level stays. The next 0.6 s makes 2.1 s
    // and the write goes through.
    runtime.step(1.5f);
    EXPECT_EQ(std::get<int>(rowsOnDisk(file).at("Level")), 30);
    runtime.step(0.6f);
    EXPECT_EQ(std::get<int>(rowsOnDisk(file).at("Level")), 31);

    EXPECT_EQ(Log::count("cannot be written"), 2u);  // once for each time writing stopped
    EXPECT_EQ(Log::count("written to " + file.string() + " again"), 2u);
    EXPECT_TRUE(filesMatching(folder.path(), ".corrupt-").empty());  // a full disk is no damage
    settings.reset();
    EXPECT_EQ(integrityOf(file), "ok");
    // Totalscore is 3000 from frame 30, the last that set it; ID_2 comes from the commit before
    // the disk filled up.
    std::map<std::string, SettingValue> expected{
        {"ID_2", std::string("unit")}, {"Level", 31}, {"Totalscore", 3000}};
    EXPECT_EQ(rowsOnDisk(file), expected);
}

TEST_F(SettingsFaultTest, ChangesThatNeverLandAreCountedTrulyAtTheEnd) {
    storeSample(60);
    auto settings = open();
    // Stays in force to the end of the test, so the last attempt made when the store closes fails
    // too.
    FileSizeLimit full(1);
    for (int frame = 1; frame <= 5; ++frame) {
        settings->setInt("Totalscore", frame * 100);
        settings->setInt("Level", frame);
        runtime.step(1.5f);  // every step a try: the store is opened and read again
    }
    // Ten calls changed two keys, and the count is per key: 2 and not 10.
    EXPECT_EQ(settings->pendingChangeCount(), 2u);
    Log::clear();
    settings.reset();
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("2 change(s) could not be written"), std::string::npos)
        << Log::lines()[0].text;
}

TEST_F(SettingsFaultTest, ReadOnlyPlacesKeepTheStoredValuesReadable) {
    // Kept as a lambda so that it can run in the child process. It calls storeSample itself, which
    // makes the unprivileged user the owner of the file.
    auto scenario = [&] {
        struct Place {
            const char* name;
            fs::path target;
        };
        const std::vector<Place> places{{"read-only folder", folder.path()},
                                        {"read-only file", file}};
        for (const Place& place : places) {
            SCOPED_TRACE(place.name);
            // Sets the score back to 1500, since the first place leaves 1600 behind.
            storeSample();
            // The execute bit is needed for the folder: without it the file inside could not be
            // reached even for reading.
            fs::permissions(place.target, fs::perms::owner_read | fs::perms::owner_exec);
            // Skips only when neither permission has an effect. A read-only folder stops the
            // probe, a read-only file stops the access check, and one of the two is enough to go
            // on.
            if (canCreateFileIn(folder.path()) && ::access(file.c_str(), W_OK) == 0) {
                fs::permissions(place.target, fs::perms::owner_all);
                GTEST_SKIP() << "permissions do not stop this user";
            }
            Log::clear();
            auto settings = open();
            EXPECT_EQ(settings->getInt("Totalscore"), 1500);
            EXPECT_FALSE(settings->isWritable());
            EXPECT_FALSE(settings->isMemoryOnly());  // its values were read: they are kept
            settings->setInt("Totalscore", 1600);
            frames(3, kRetryWait);
            EXPECT_EQ(Log::count("cannot be written"), 1u);
            EXPECT_TRUE(filesMatching(folder.path(), ".corrupt-").empty());

            // Gives back full access so that the store can be written, and so that the next place
            // and the clean-up of the folder are not blocked.
            fs::permissions(place.target, fs::perms::owner_all);
            // One frame of twice the longest wait, so a try is due however far the wait has grown.
            frames(1, 2 * Settings::kMaxRetrySeconds);
            EXPECT_TRUE(settings->isWritable());
            settings.reset();
            // Opens the store anew, so the value comes from disk and not from the memory of the
            // run that set it.
            EXPECT_EQ(open()->getInt("Totalscore"), 1600);
        }
    };
    runUnprivileged(scenario);
}

}  // namespace
}  // namespace dw
