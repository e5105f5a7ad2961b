#pragma once
// WalCheckpointer: copies the settings file's write-ahead log back into the file on a thread of
// its own. A checkpoint syncs the disk, which takes milliseconds (tens on a phone); done inside a
// commit it would stall the frame that happened to cross the log's size limit. Commits
// themselves never sync (synchronous=NORMAL), so with this the main thread waits on the disk
// only once per cycle of the log (SQLite syncs the log's header when the log starts over). The
// thread has its own SQLite connection and touches nothing else; it is started on the first
// request.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace dw {

class WalCheckpointer {
public:
    explicit WalCheckpointer(std::filesystem::path file);
    /// Waits for a checkpoint under way, then stops the thread.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint soon (main thread; returns at once).
    void request();

private:
    void run();
    void checkpoint();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::thread thread_;
    sqlite3* db_ = nullptr;  // the thread's own connection
};

}  // namespace dw
