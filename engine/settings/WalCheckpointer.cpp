#include "engine/settings/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace dw {

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    } else {
        wake_.notify_one();
    }
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) break;
        requested_ = false;
        lock.unlock();
        checkpoint();
        lock.lock();
    }
    lock.unlock();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void WalCheckpointer::checkpoint() {
    if (!db_) {
        // The main connection made the file; this one never creates it.
        // A first read makes the new connection see the file's log; until then a checkpoint
        // would find nothing to do.
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
    }
    // Passive: copies what it can without waiting for, or blocking, the main thread's writes.
    // A failure (a full disk, say) leaves the log as it is; the next request tries again.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
            SQLITE_OK &&
        sqlite3_errcode(db_) != SQLITE_BUSY) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

}  // namespace dw
