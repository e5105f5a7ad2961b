#include "engine/settings/SettingsFile.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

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

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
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

SettingsFile::OpenReport SettingsFile::open() {
    close();
    OpenReport report;
    std::error_code ignored;  // a folder that cannot be made shows up as a failed open below
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ignored);

    Failure failure = openWritable(report.rows);
    if (failure == Failure::None) {
        report.access = Access::Writable;
        return report;
    }
    report.rows.clear();
    if (failure == Failure::Inaccessible) {
        std::string writeProblem = error_;
        failure = openReadOnly(report.rows);
        if (failure == Failure::None) {
            report.access = Access::ReadOnly;
            report.problem = std::move(writeProblem);
            return report;
        }
        report.rows.clear();
        // A file that is there but cannot be read is as good as damaged; anything else (no
        // folder, a read-only disk, a directory in the way) is left alone and retried later.
        std::error_code ec;
        bool unreadableFile = failure == Failure::Inaccessible &&
                              std::filesystem::is_regular_file(path_, ec) &&
                              ::access(path_.c_str(), R_OK) != 0;
        if (failure != Failure::Damaged && !unreadableFile) {
            report.problem = std::move(writeProblem);
            return report;
        }
    }

    report.damage = error_;
    if (!moveAside(report.movedAsideTo)) {
        report.movedAsideTo.clear();
        report.problem = error_;
        return report;
    }
    if (openWritable(report.rows) == Failure::None) {
        report.access = Access::Writable;
    } else {
        report.rows.clear();
        report.problem = error_;
    }
    return report;
}

SettingsFile::Failure SettingsFile::openWritable(std::vector<SettingEntry>& rows) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path_.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot open");
    db_ = db;
    sqlite3_extended_result_codes(db, 1);
    if (sqlite3_db_readonly(db, "main") == 1) {
        error_ = "the file is read-only";
        close();
        return Failure::Inaccessible;
    }
    // WAL: a commit appends to the log without syncing, and a killed process never leaves a
    // half-written transaction behind. The first statement is also where a file that is not a
    // database shows itself.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot set the journal");
    if (Failure f = check(db); f != Failure::None) return f;
    rc = sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot make the table");
    if (Failure f = readRows(db, rows); f != Failure::None) return f;
    if (Failure f = prepareWrites(); f != Failure::None) return f;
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

SettingsFile::Failure SettingsFile::openReadOnly(std::vector<SettingEntry>& rows) {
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
    // the main file without one (whatever sits in an old log is then not seen).
    Failure failure = Failure::Inaccessible;
    for (std::string_view parameters : {"mode=ro", "mode=ro&immutable=1"}) {
        rows.clear();
        sqlite3* db = nullptr;
        std::string uri = fileUri(path_, parameters);
        int rc =
            sqlite3_open_v2(uri.c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            failure = check(db);
            if (failure == Failure::None) failure = readRows(db, rows);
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
    if (verdict != "ok") {
        error_ = fmt::format("damaged: {}", verdict);
        if (db == db_)
            close();
        else
            sqlite3_close(db);
        return Failure::Damaged;
    }
    return Failure::None;
}

SettingsFile::Failure SettingsFile::readRows(sqlite3* db, std::vector<SettingEntry>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'", -1,
        &statement, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read the schema");
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE) return Failure::None;  // an empty database: no settings yet
    if (rc != SQLITE_ROW) return fail(db, rc, "cannot read the schema");

    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        // A settings table of another shape: this is not our file.
        Failure f = fail(db, rc, "not a settings file");
        return (rc & 0xff) == SQLITE_ERROR ? Failure::Damaged : f;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!key) continue;
        std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(statement, 1);
                v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max());
                rows.push_back({std::move(keyText), static_cast<int>(v)});
                break;
            }
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                std::string value(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
                rows.push_back({std::move(keyText), std::move(value)});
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
    begin_ = prepare(db_, "BEGIN IMMEDIATE");
    commit_ = prepare(db_, "COMMIT");
    rollback_ = prepare(db_, "ROLLBACK");
    upsert_ = prepare(db_,
                      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    erase_ = prepare(db_, "DELETE FROM settings WHERE key = ?1");
    eraseAll_ = prepare(db_, "DELETE FROM settings");
    if (!begin_ || !commit_ || !rollback_ || !upsert_ || !erase_ || !eraseAll_) {
        return fail(db_, sqlite3_errcode(db_), "cannot prepare the writes");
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
