#pragma once
// Settings: the stored settings, a string-keyed store of ints and strings that lasts across runs.
//
// Every value lives in memory: reads never touch the disk, and a write only updates the cache
// and marks the key changed. commit() writes every change since the last commit in one SQLite
// transaction (WAL journal, synchronous=NORMAL); the runtime calls it at the end of every frame
// and at quit, so no frame waits on the disk and a killed process loses at most the frame it
// was in.
//
// Faults never reach the game, and nothing already stored is ever lost to the defaults of a run:
// - a damaged file, or one that is not ours (another schema, triggers, views), is moved aside
//   ("<file>.corrupt-<time>") and the game starts on a fresh store;
// - a file that is there but cannot be read at start (permissions, a lock), and a path that is
//   not a regular file (a link, a FIFO, a folder), are left as they are: the run keeps its
//   settings in memory only and never writes to that path, so a file that becomes readable
//   later still holds what it held;
// - a disk that refuses writes (full, read-only, no folder) leaves the values in memory; it is
//   tried again after a backoff of seconds (1, 2, 4, ... at most kMaxRetrySeconds) and at quit,
//   with one log line when writing stops and one when it works again.
//
// Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/PhaseHandle.h"
#include "engine/core/Service.h"
#include "engine/settings/SettingValue.h"

namespace dw {

class Runtime;
class SettingsFile;

class Settings final : public Service {
public:
    using Value = SettingValue;
    using Entry = SettingEntry;

    /// The name of the settings file inside the persistent data folder.
    static constexpr std::string_view kFileName = "settings.db";
    /// The longest wait between two tries at a file that refuses writes.
    static constexpr double kMaxRetrySeconds = 30.0;

    /// A store in memory only (nothing is written anywhere); commits at the end of every frame
    /// and at quit like the file-backed one.
    explicit Settings(Runtime& runtime);
    /// A store on a SQLite file, made before the first frame and installed with
    /// runtime.installService(). Never fails: faults are logged and handled as described above.
    static std::unique_ptr<Settings> openFile(Runtime& runtime, const std::filesystem::path& file);
    /// Commits what is left (changes made after the quit phase, say); says so in the log if
    /// the disk still refuses them.
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // --- Reading (never touches the disk) ------------------------------------------------------
    /// The int stored under `key`; `defaultValue` if the key is missing or holds a string.
    [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
    /// The string stored under `key`; `defaultValue` if the key is missing or holds an int.
    [[nodiscard]] std::string getString(std::string_view key,
                                        std::string_view defaultValue = "") const;
    [[nodiscard]] bool hasKey(std::string_view key) const;
    /// Every stored key with its value, sorted by key.
    [[nodiscard]] std::vector<Entry> all() const;

    // --- Writing (lands on disk at the next commit) --------------------------------------------
    /// Stores an int (a key holding a string becomes an int).
    void setInt(std::string_view key, int value);
    /// Stores a string (a key holding an int becomes a string).
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Writes every change since the last commit in one transaction; without changes it does
    /// nothing (no disk access). On a failed write the changes stay pending; while the file
    /// refuses writes, a commit before the next try is due does nothing either.
    void commit();

    // --- State -----------------------------------------------------------------------------
    /// The settings file; empty for a store in memory.
    [[nodiscard]] const std::filesystem::path& file() const noexcept;
    /// Changes not yet on disk (or, in memory, not yet committed).
    [[nodiscard]] bool hasPendingChanges() const noexcept {
        return !changed_.empty() || wipePending_;
    }
    /// Number of changed keys not yet on disk (a deleteAll not yet on disk counts as one).
    [[nodiscard]] std::size_t pendingChangeCount() const noexcept {
        return changed_.size() + (wipePending_ ? 1 : 0);
    }
    /// False while the file refuses writes (the values wait in memory); true in memory.
    [[nodiscard]] bool isWritable() const noexcept { return !file_ || state_ == FileState::Open; }
    /// True for a store in memory, and for one whose file was refused or unreadable at start:
    /// this run writes nothing to disk.
    [[nodiscard]] bool isMemoryOnly() const noexcept {
        return !file_ || state_ == FileState::MemoryOnly;
    }

private:
    enum class FileState {
        Open,        // the file takes the commits
        Retrying,    // the file refuses writes; tried again at retryAt_
        MemoryOnly,  // refused or unreadable at start: never written by this run
    };
    struct Slot {
        Value value;
        bool present = true;  // false: deleted, kept until the deletion is committed
        bool changed = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using SlotMap = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
    using SlotEntry = SlotMap::value_type;

    Settings(Runtime& runtime, std::unique_ptr<SettingsFile> file);

    [[nodiscard]] const Slot* findPresent(std::string_view key) const;
    SlotEntry& entryFor(std::string_view key);
    void markChanged(SlotEntry& entry);
    void commit(bool ignoreBackoff);
    bool openStore();
    void keepInMemoryOnly(std::string_view why);
    void takeRows(std::vector<Entry>&& rows);
    bool writeChanges();
    void settleChanges();
    void startRetrying(std::string_view why);

    Runtime& runtime_;
    std::unique_ptr<SettingsFile> file_;
    SlotMap slots_;
    // Pointers into slots_ (node addresses are stable); the capacity is kept across commits so
    // a frame's writes allocate nothing in the steady state.
    std::vector<SlotEntry*> changed_;
    bool wipePending_ = false;
    FileState state_ = FileState::Retrying;
    bool everRead_ = false;      // the file's values have been read (or it started empty)
    double retryAt_ = 0.0;       // realtimeSinceStartup of the next try
    double retryDelay_ = 0.0;    // 0 while writes land
    bool writeFailing_ = false;  // said so in the log; "written again" is owed
    PhaseHandle endOfFrameHandler_;
    PhaseHandle quitHandler_;
};

}  // namespace dw
