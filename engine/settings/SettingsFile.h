#pragma once
// SettingsFile: the SQLite file behind the stored settings. It opens the file (WAL journal),
// reads its rows, writes one batch of changes per transaction, and moves a damaged file aside.
// It decides nothing about retries or logging; Settings does.
//
// The table is `settings(key TEXT PRIMARY KEY, value)` with no column affinity, so an int is
// stored as INTEGER and a string as TEXT and each reads back as what it was. A file holding
// anything else (other tables, views, indexes, triggers, a table of another shape) is not ours
// and counts as damaged, so nothing a tampered file carries runs on the game's writes.
//
// The path must be a regular file (or nothing yet), and so must its journals: a link could send
// the writes out of the data folder and a FIFO would hang the first read; such a path is refused
// and never opened. A file that is there but cannot be read (permissions, another program's
// lock) is left exactly as it is.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/SettingValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dw {

class WalCheckpointer;

class SettingsFile {
public:
    enum class Access {
        Writable,     // open for writing
        ReadOnly,     // the rows could be read but the file cannot be written now
        Unavailable,  // there is no file and none can be made now (no folder, a read-only disk)
        Unreadable,   // a file is there but cannot be read now; it was not touched
        Refused,      // the path is not a regular file (a link, a FIFO, a folder); not touched
    };
    /// A stored int beyond the range of int, read as the nearest int.
    struct ClampedValue {
        std::string key;
        std::int64_t stored = 0;
        int readAs = 0;
    };
    struct OpenReport {
        Access access = Access::Unavailable;
        std::vector<SettingEntry> rows;
        std::vector<ClampedValue> clamped;
        /// The file was there with no bytes at all: whatever it held is gone.
        bool wasEmpty = false;
        /// Where a damaged or unreadable file was moved; empty if nothing was moved.
        std::filesystem::path movedAsideTo;
        /// Why the file was moved aside.
        std::string damage;
        /// Why the file cannot be written or read (Access other than Writable).
        std::string problem;
    };

    explicit SettingsFile(std::filesystem::path path);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    /// Opens the file for writing (making its folder and the file if missing) and reads every
    /// row. A damaged file is moved aside and a fresh one made in its place; an unreadable or
    /// refused one is left alone.
    OpenReport open();
    void close() noexcept;
    [[nodiscard]] bool isOpen() const noexcept { return db_ != nullptr; }
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

    // One transaction: beginWrite, any number of writes, endWrite. After any false the
    // transaction is rolled back and the file closed; lastError() says why.
    bool beginWrite(bool eraseEverything);
    bool writeInt(std::string_view key, int value);
    bool writeString(std::string_view key, std::string_view value);
    bool erase(std::string_view key);
    bool endWrite();
    [[nodiscard]] const std::string& lastError() const noexcept { return error_; }

private:
    enum class Failure { None, Damaged, Inaccessible };

    Failure openWritable(OpenReport& report);
    Failure openReadOnly(OpenReport& report);
    Failure check(sqlite3* db);
    Failure checkSchema(sqlite3* db);
    Failure damaged(sqlite3* db, std::string why);
    Failure readRows(sqlite3* db, OpenReport& report);
    [[nodiscard]] std::string refusal() const;
    Failure prepareWrites();
    Failure fail(sqlite3* db, int rc, std::string_view what);
    bool moveAside(std::filesystem::path& movedTo);
    bool runStep(sqlite3_stmt* statement, std::string_view what);
    void abandonWrite() noexcept;
    static int onCommitted(void* self, sqlite3* db, const char* database, int logPages);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::string error_;
};

}  // namespace dw
