#include "engine/settings/SettingsFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/settings/WalCheckpointer.h"

namespace dw {
namespace {

// The log is copied back into the file on the checkpointer's thread once it holds this many
// pages (4 MiB: hundreds to thousands of commits). The log only starts over when a checkpoint
// ends between two commits; when commits come faster than the checkpoints (a headless run with
// no frame pacing) the log would grow without end, so past the second limit this thread
// checkpoints itself, waiting on the disk as SQLite would by default. One sync stays on this
// thread: SQLite syncs the log's header in the first commit after the log starts over.
constexpr int kCheckpointPages = 1000;
constexpr int kCheckpointHerePages = 4000;
// The checkpointer's connection takes the write lock for an instant when it reads the log's
// index while a commit is changing it; a commit that meets that lock waits up to this long for
// it instead of failing (and leaving its frame unwritten until the next one).
constexpr int kBusyWaitMilliseconds = 5;

// Another program's brief lock (a second copy of the game committing) is waited out this long
// while the file is opened; writes wait only kBusyWaitMilliseconds (they run on the main thread,
// once a frame).
constexpr int kOpenBusyMilliseconds = 250;

// The tampered-file defences: no trigger or view of the file runs, and no SQL function a schema
// names runs outside the game's own statements.
void distrustSchema(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Opened files must not be links (checked before opening too; this closes the gap between).
constexpr int kNoFollow = SQLITE_OPEN_NOFOLLOW;

const char* kindOf(const std::filesystem::file_status& status) {
    switch (status.type()) {
        case std::filesystem::file_type::symlink:
            return "a symbolic link";
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// A "file:" URI for the path, so the read-only fallback can pass URI parameters.
std::string fileUri(const std::filesystem::path& path, std::string_view parameters) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// The text of a bound parameter may not be a null pointer: SQLite would bind NULL.
const char* textOf(std::string_view s) {
    return s.data() ? s.data() : "";
}

// A persistent statement, or nullptr with SQLite's reason in `error` (taken before anything else
// runs on the connection, which would replace it).
sqlite3_stmt* prepare(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        if (error.empty()) error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

SettingsFile::~SettingsFile() {
    close();
}

void SettingsFile::close() noexcept {
    checkpointer_.reset();  // before the connection: the last one to close checkpoints itself
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// --- Opening -----------------------------------------------------------------------------------

std::string SettingsFile::refusal() const {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path p = path_.string() + suffix;
        std::error_code ec;
        std::filesystem::file_status status = std::filesystem::symlink_status(p, ec);
        if (ec || status.type() == std::filesystem::file_type::not_found ||
            status.type() == std::filesystem::file_type::regular)
            continue;
        return fmt::format("{} is {}; the store must be a regular file inside the data folder",
                           p.string(), kindOf(status));
    }
    return {};
}

SettingsFile::OpenReport SettingsFile::open() {
    close();
    OpenReport report;
    if (std::string why = refusal(); !why.empty()) {
        report.access = Access::Refused;
        report.problem = std::move(why);
        return report;
    }
    std::error_code ec;  // a folder that cannot be made shows up as a failed open below
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    const bool existed = std::filesystem::is_regular_file(path_, ec);
    report.wasEmpty = existed && std::filesystem::file_size(path_, ec) == 0 && !ec;

    Failure failure = openWritable(report);
    if (failure == Failure::None) {
        report.access = Access::Writable;
        return report;
    }
    report.rows.clear();
    report.clamped.clear();
    if (failure == Failure::Inaccessible) {
        std::string writeProblem = error_;
        failure = openReadOnly(report);
        if (failure == Failure::None) {
            report.access = Access::ReadOnly;
            report.problem = std::move(writeProblem);
            return report;
        }
        report.rows.clear();
        report.clamped.clear();
        if (failure == Failure::Inaccessible) {
            // Not damage: a file that cannot be read now (permissions, a lock) keeps what it
            // holds; with no file, nothing is lost by trying again later.
            report.access = existed ? Access::Unreadable : Access::Unavailable;
            report.problem = existed ? error_ : std::move(writeProblem);
            return report;
        }
    }

    report.damage = error_;
    if (!moveAside(report.movedAsideTo)) {
        report.movedAsideTo.clear();
        report.problem = error_;
        return report;
    }
    report.wasEmpty = false;
    if (openWritable(report) == Failure::None) {
        report.access = Access::Writable;
    } else {
        report.rows.clear();
        report.clamped.clear();
        report.problem = error_;
    }
    return report;
}

SettingsFile::Failure SettingsFile::openWritable(OpenReport& report) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        path_.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | kNoFollow, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot open");
    db_ = db;
    sqlite3_extended_result_codes(db, 1);
    distrustSchema(db);
    sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
    if (sqlite3_db_readonly(db, "main") == 1) {
        error_ = "the file is read-only";
        close();
        return Failure::Inaccessible;
    }
    // Checked before anything is written to it, so a file that is not ours is moved aside as it
    // was found. Reading is also where a file that is not a database shows itself.
    if (Failure f = check(db); f != Failure::None) return f;
    // WAL: a commit appends to the log without syncing, and a killed process never leaves a
    // half-written transaction behind.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot set the journal");
    rc = sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot make the table");
    if (Failure f = readRows(db, report); f != Failure::None) return f;
    if (Failure f = prepareWrites(); f != Failure::None) return f;
    sqlite3_busy_timeout(db, kBusyWaitMilliseconds);
    // Replaces SQLite's own checkpoint, which would run inside a commit on this thread.
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    sqlite3_wal_hook(db, &SettingsFile::onCommitted, this);
    return Failure::None;
}

int SettingsFile::onCommitted(void* self, sqlite3* db, const char*, int logPages) {
    if (logPages >= kCheckpointHerePages) {
        // Passive: if the checkpointer is busy this returns at once and the next commit retries.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (logPages >= kCheckpointPages) {
        static_cast<SettingsFile*>(self)->checkpointer_->request();
    }
    return SQLITE_OK;
}

SettingsFile::Failure SettingsFile::openReadOnly(OpenReport& report) {
    // A read-only reader makes the log and its index when they are missing, with the main
    // file's (read-only) permissions, which would keep the file unwritable after the main file
    // is writable again; so whatever it makes is removed after the read.
    std::error_code ec;
    const std::filesystem::path log = path_.string() + "-wal";
    const std::filesystem::path index = path_.string() + "-shm";
    const bool hadLog = std::filesystem::exists(log, ec);
    const bool hadIndex = std::filesystem::exists(index, ec);
    auto removeWhatWasMade = [&] {
        if (!hadLog) std::filesystem::remove(log, ec);
        if (!hadIndex) std::filesystem::remove(index, ec);
    };
    // Without write access to the folder SQLite cannot make the index at all; "immutable" reads
    // the main file without one. Whatever sits in a log or journal is then not seen, so it is
    // only done when there is none: values read from the main file alone could be older than
    // the stored ones, and writing them back later would lose the newer.
    auto logHoldsCommits = [&] {
        std::error_code ignored;
        std::uintmax_t size = std::filesystem::file_size(log, ignored);
        return (!ignored && size > 0) ||
               std::filesystem::exists(path_.string() + "-journal", ignored);
    };
    Failure failure = Failure::Inaccessible;
    for (std::string_view parameters : {"mode=ro", "mode=ro&immutable=1"}) {
        if (parameters != "mode=ro" && logHoldsCommits()) break;
        report.rows.clear();
        report.clamped.clear();
        sqlite3* db = nullptr;
        std::string uri = fileUri(path_, parameters);
        int rc = sqlite3_open_v2(
            uri.c_str(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | kNoFollow, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            distrustSchema(db);
            sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
            failure = check(db);
            if (failure == Failure::None) failure = readRows(db, report);
            if (failure == Failure::None) sqlite3_close(db);
        } else {
            failure = fail(db, rc, "cannot read");
        }
        removeWhatWasMade();
        if (failure != Failure::Inaccessible) return failure;
    }
    return failure;
}

SettingsFile::Failure SettingsFile::check(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot check");
    rc = sqlite3_step(statement);
    std::string verdict;
    if (rc == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return fail(db, rc, "cannot check");
    if (verdict != "ok") return damaged(db, fmt::format("damaged: {}", verdict));
    return checkSchema(db);
}

SettingsFile::Failure SettingsFile::damaged(sqlite3* db, std::string why) {
    error_ = std::move(why);
    if (db == db_)
        close();
    else
        sqlite3_close(db);
    return Failure::Damaged;
}

SettingsFile::Failure SettingsFile::checkSchema(sqlite3* db) {
    // Nothing but the settings table (an empty file has nothing yet).
    sqlite3_stmt* statement = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read the schema");
    std::string stranger;
    bool hasTable = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(statement, column);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        std::string type = text(0);
        std::string name = text(1);
        if (type == "table" && name == "settings") {
            hasTable = true;
        } else if (stranger.empty()) {
            stranger = fmt::format("{} \"{}\"", type, name);
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return fail(db, rc, "cannot read the schema");
    if (!stranger.empty())
        return damaged(db, fmt::format("not a settings file of ours: it holds the {}", stranger));
    if (!hasTable) return Failure::None;

    // The table's shape: key TEXT NOT NULL as the primary key, then value without a type.
    rc = sqlite3_prepare_v2(db,
                            "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings')",
                            -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read the schema");
    std::string columns;
    bool ours = true;
    int column = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        const unsigned char* type = sqlite3_column_text(statement, 1);
        std::string nameText = name ? reinterpret_cast<const char*>(name) : "";
        std::string typeText = type ? reinterpret_cast<const char*>(type) : "";
        bool notNull = sqlite3_column_int(statement, 2) != 0;
        int primaryKey = sqlite3_column_int(statement, 3);
        columns += (columns.empty() ? "" : ", ") + nameText;
        if (!typeText.empty()) columns += " " + typeText;
        if (primaryKey) columns += " PRIMARY KEY";
        bool expected = column == 0
                            ? nameText == "key" && typeText == "TEXT" && notNull && primaryKey == 1
                        : column == 1 ? nameText == "value" && typeText.empty() && primaryKey == 0
                                      : false;
        ours = ours && expected;
        ++column;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return fail(db, rc, "cannot read the schema");
    if (!ours || column != 2) {
        return damaged(db, fmt::format("not a settings file of ours: its settings table is ({}), "
                                       "not (key TEXT PRIMARY KEY, value)",
                                       columns));
    }
    return Failure::None;
}

SettingsFile::Failure SettingsFile::readRows(sqlite3* db, OpenReport& report) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", -1,
        &statement, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read the schema");
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE) return Failure::None;  // an empty database: no settings yet
    if (rc != SQLITE_ROW) return fail(db, rc, "cannot read the schema");

    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read");
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!key) continue;
        std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 stored = sqlite3_column_int64(statement, 1);
                int value = static_cast<int>(std::clamp<sqlite3_int64>(
                    stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                if (value != stored) report.clamped.push_back({keyText, stored, value});
                report.rows.push_back({std::move(keyText), value});
                break;
            }
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                std::string value(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
                report.rows.push_back({std::move(keyText), std::move(value)});
                break;
            }
            default:
                break;  // not an int or a string: not one of ours, left untouched
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return fail(db, rc, "cannot read");
    return Failure::None;
}

SettingsFile::Failure SettingsFile::prepareWrites() {
    std::string why;
    begin_ = prepare(db_, "BEGIN IMMEDIATE", why);
    commit_ = prepare(db_, "COMMIT", why);
    rollback_ = prepare(db_, "ROLLBACK", why);
    upsert_ = prepare(db_,
                      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                      why);
    erase_ = prepare(db_, "DELETE FROM settings WHERE key = ?1", why);
    eraseAll_ = prepare(db_, "DELETE FROM settings", why);
    if (!begin_ || !commit_ || !rollback_ || !upsert_ || !erase_ || !eraseAll_) {
        error_ = "cannot prepare the writes: " + why;
        close();
        return Failure::Inaccessible;
    }
    return Failure::None;
}

SettingsFile::Failure SettingsFile::fail(sqlite3* db, int rc, std::string_view what) {
    error_ = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (db && db == db_) {
        close();
    } else if (db) {
        sqlite3_close(db);
    }
    return isDamage(rc) ? Failure::Damaged : Failure::Inaccessible;
}

bool SettingsFile::moveAside(std::filesystem::path& movedTo) {
    close();
    std::string base = path_.string() + ".corrupt-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = fmt::format("{}-{}", base, n);
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        error_ = fmt::format("could not move it aside: {}", ec.message());
        return false;
    }
    movedTo = target;
    // The damaged file's journals go with it: a fresh file must never replay an old log.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path journal = path_.string() + suffix;
        if (!std::filesystem::exists(journal, ec)) continue;
        std::filesystem::rename(journal, target + suffix, ec);
        if (ec) std::filesystem::remove(journal, ec);
        if (ec) {
            error_ = fmt::format("could not move {} aside: {}", journal.string(), ec.message());
            return false;
        }
    }
    return true;
}

// --- Writing -----------------------------------------------------------------------------------

bool SettingsFile::runStep(sqlite3_stmt* statement, std::string_view what) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error_ = fmt::format("{}: {}", what, sqlite3_errmsg(db_));
    abandonWrite();
    return false;
}

void SettingsFile::abandonWrite() noexcept {
    if (db_ && !sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    // Reopened on the next commit: whatever state the failure left the connection in is gone.
    close();
}

bool SettingsFile::beginWrite(bool eraseEverything) {
    if (!db_) {
        error_ = "the file is not open";
        return false;
    }
    if (!runStep(begin_, "cannot begin")) return false;
    return !eraseEverything || runStep(eraseAll_, "cannot delete");
}

bool SettingsFile::writeInt(std::string_view key, int value) {
    sqlite3_bind_text(upsert_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    return runStep(upsert_, "cannot write");
}

bool SettingsFile::writeString(std::string_view key, std::string_view value) {
    sqlite3_bind_text(upsert_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, textOf(value), static_cast<int>(value.size()), SQLITE_STATIC);
    return runStep(upsert_, "cannot write");
}

bool SettingsFile::erase(std::string_view key) {
    sqlite3_bind_text(erase_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return runStep(erase_, "cannot delete");
}

bool SettingsFile::endWrite() {
    return runStep(commit_, "cannot commit");
}

}  // namespace dw
