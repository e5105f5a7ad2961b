/*
 * Keeps settings in a hash map that answers reads at once, and collects pointers to the changed
 * entries in a list that the next commit works through. A setter or deletion updates the slot and
 * queues it; commit then writes the queue through SettingsFile, or just clears it when the store
 * is in memory only. After a failed write the queue stays, and a later commit reopens the file,
 * merges its rows with the map and writes again. The queue points into the map, so an entry may
 * leave the map only when its pointer leaves the queue too.
 */
#include "engine/settings/Settings.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/SettingsFile.h"

namespace dw {
Settings::Settings(Runtime& runtime) : Settings(runtime, nullptr) {}

Settings::Settings(Runtime& runtime, std::unique_ptr<SettingsFile> file)
    : runtime_(runtime), file_(std::move(file)) {
    // Both handlers capture this, so the object must stay at one address.
    endOfFrameHandler_ =
        runtime_.addPhaseHandler(phase::kSettingsCommit, [this] { commit(false); });
    // At quit the file gets one more try whatever the backoff says.
    quitHandler_ = runtime_.addPhaseHandler(phase::kSettingsCommitAtQuit, [this] { commit(true); });
}

std::unique_ptr<Settings> Settings::openFile(Runtime& runtime, const std::filesystem::path& file) {
    if (file.empty()) {
        Log::error("Stored settings: no file given; keeping them in memory only");
        return std::make_unique<Settings>(runtime);
    }
    // Plain new, because make_unique cannot reach the private constructor. The result of
    // openStore() is not needed here: on failure it has already set the state that later commits
    // act on.
    std::unique_ptr<Settings> settings(new Settings(runtime, std::make_unique<SettingsFile>(file)));
    settings->openStore();
    return settings;
}

Settings::~Settings() {
    commit(true);
    // Changes are still pending here only if the last try failed; a memory-only commit clears
    // them, so it logs no loss.
    if (file_ && hasPendingChanges()) {
        Log::error("Stored settings: {} change(s) could not be written to {} and are lost",
                   pendingChangeCount(), file_->path().string());
    }
}

const std::filesystem::path& Settings::file() const noexcept {
    // A static empty path, so that a reference can be returned when there is no file.
    static const std::filesystem::path none;
    return file_ ? file_->path() : none;
}

// --- Reading -----------------------------------------------------------------------------------

const Settings::Slot* Settings::findPresent(std::string_view key) const {
    auto it = slots_.find(key);
    // A deleted key keeps its slot until the deletion is committed, so finding the slot is not
    // enough.
    return it != slots_.end() && it->second.present ? &it->second : nullptr;
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    const Slot* slot = findPresent(key);
    // get_if gives null when the slot holds the other type, which leads to the default just as a
    // missing key does.
    const int* value = slot ? std::get_if<int>(&slot->value) : nullptr;
    return value ? *value : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    const Slot* slot = findPresent(key);
    const std::string* value = slot ? std::get_if<std::string>(&slot->value) : nullptr;
    return value ? *value : std::string(defaultValue);
}

bool Settings::hasKey(std::string_view key) const {
    return findPresent(key) != nullptr;
}

std::vector<Settings::Entry> Settings::all() const {
    std::vector<Entry> entries;
    entries.reserve(slots_.size());
    for (const auto& [key, slot] : slots_) {
        if (slot.present) entries.push_back({key, slot.value});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

// --- Writing -----------------------------------------------------------------------------------

Settings::SlotEntry& Settings::entryFor(std::string_view key) {
    auto it = slots_.find(key);
    if (it == slots_.end())
        it = slots_.emplace(std::string(key), Slot{Value{0}, false, false}).first;
    return *it;
}

void Settings::markChanged(SlotEntry& entry) {
    // The flag keeps each entry in the queue once, however often it changes in a frame. A second
    // pointer to a deleted entry would dangle once settleChanges() erases the first.
    if (entry.second.changed) return;
    entry.second.changed = true;
    changed_.push_back(&entry);
}

void Settings::setInt(std::string_view key, int value) {
    SlotEntry& entry = entryFor(key);
    Slot& slot = entry.second;
    const int* held = std::get_if<int>(&slot.value);
    if (slot.present && held && *held == value) return;  // unchanged: nothing to write
    slot.value = value;
    slot.present = true;
    markChanged(entry);
}

void Settings::setString(std::string_view key, std::string_view value) {
    SlotEntry& entry = entryFor(key);
    Slot& slot = entry.second;
    if (std::string* held = std::get_if<std::string>(&slot.value)) {
        if (slot.present && *held == value) return;
        held->assign(value);  // keeps the string's buffer
    } else {
        slot.value.emplace<std::string>(value);
    }
    slot.present = true;
    markChanged(entry);
}

void Settings::deleteKey(std::string_view key) {
    auto it = slots_.find(key);
    if (it == slots_.end() || !it->second.present) return;
    // The slot stays as a marker, since writeChanges() needs its key to erase the row.
    it->second.present = false;
    markChanged(*it);
}

void Settings::deleteAll() {
    // Map and queue are cleared together, as the queued pointers would otherwise dangle. Keys set
    // after this are queued anew and written after the wipe.
    slots_.clear();
    changed_.clear();
    // The file may hold rows the cache never saw (values of other types): all of them go.
    wipePending_ = true;
}

// --- Committing --------------------------------------------------------------------------------

void Settings::commit() {
    commit(false);
}

void Settings::commit(bool ignoreBackoff) {
    // This comes before the retry check, so a file that refused writes is reopened only when there
    // is something to write.
    if (!hasPendingChanges()) return;
    if (isMemoryOnly()) {
        settleChanges();
        return;
    }
    if (state_ == FileState::Retrying) {
        if (!ignoreBackoff && runtime_.time().realtimeSinceStartup() < retryAt_) return;
        // A failed write closes the connection, so the file must be opened again first. This may
        // also queue more keys, through takeRows().
        if (!openStore()) return;
    }
    if (!writeChanges()) {
        startRetrying(file_->lastError());
        return;
    }
    settleChanges();
    // Reset only once a write has landed: a file that opens but still refuses writes keeps
    // lengthening its delay.
    retryDelay_ = 0.0;
    if (writeFailing_) {
        writeFailing_ = false;
        Log::info("Stored settings are written to {} again", file_->path().string());
    }
}

bool Settings::openStore() {
    SettingsFile::OpenReport report = file_->open();
    const std::string where = file_->path().string();
    // A clamped value enters the map as unchanged, so the file keeps its own number until the key
    // is set to another value or deleted.
    for (const SettingsFile::ClampedValue& c : report.clamped) {
        Log::warning(
            "Stored setting \"{}\" in {} holds {}, beyond what a whole-number setting "
            "holds; read as {}",
            printable(c.key), where, c.stored, c.readAs);
    }
    if (report.access == SettingsFile::Access::Refused) {
        keepInMemoryOnly(report.problem);
        return false;
    }
    if (report.access == SettingsFile::Access::Unreadable) {
        if (!everRead_) {
            // Writing this run's values there later would replace whatever it holds.
            keepInMemoryOnly(
                fmt::format("{} cannot be read ({}); it is left as it is", where, report.problem));
            return false;
        }
        startRetrying(report.problem);  // its values are in memory already
        return false;
    }
    if (!report.movedAsideTo.empty()) {
        Log::warning(
            "Stored settings file {} could not be used ({}); moved it aside to {} and "
            "started a fresh store",
            where, report.damage, report.movedAsideTo.string());
    } else if (report.wasEmpty) {
        Log::warning(
            "Stored settings file {} was empty (0 bytes); starting with no stored "
            "progress",
            where);
    }
    const bool readable = report.access == SettingsFile::Access::Writable ||
                          report.access == SettingsFile::Access::ReadOnly;
    // Rows from a read-only file are taken too, so reads work while writes wait for a retry.
    if (readable) {
        everRead_ = true;
        takeRows(std::move(report.rows));
    }
    if (report.access != SettingsFile::Access::Writable) {
        // Counting this as read means a later unreadable result leads to another retry, not to
        // memory only for the rest of the run.
        if (report.access == SettingsFile::Access::Unavailable) everRead_ = true;  // nothing there
        startRetrying(report.problem);
        return false;
    }
    state_ = FileState::Open;
    return true;
}

void Settings::keepInMemoryOnly(std::string_view why) {
    state_ = FileState::MemoryOnly;
    Log::error(
        "Stored settings: {}; this run keeps its settings in memory only and writes "
        "nothing to disk",
        why);
}

void Settings::startRetrying(std::string_view why) {
    state_ = FileState::Retrying;
    // Successive failures give delays of 1, 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the
    // maximum.
    retryDelay_ = retryDelay_ == 0.0 ? 1.0 : std::min(retryDelay_ * 2.0, kMaxRetrySeconds);
    retryAt_ = runtime_.time().realtimeSinceStartup() + retryDelay_;
    if (!writeFailing_) {
        writeFailing_ = true;
        Log::warning(
            "Stored settings cannot be written to {} ({}); keeping them in memory and trying "
            "again every few seconds",
            file_->path().string(), why);
    }
}

void Settings::takeRows(std::vector<Entry>&& rows) {
    // This run's changes win; every other key takes what the file holds now (it may have been
    // read only in part before, or changed under us), so nothing stored is lost to an older
    // copy. A key the cache holds and the file lacks (a fresh file after a damaged one was
    // moved aside) is written again, and only such keys, so the count of changes stays true.
    if (wipePending_) return;  // whatever the file holds is about to be erased
    // The views point at keys inside the map's nodes, which stay put when it rehashes; row.key may
    // have been moved from.
    std::unordered_set<std::string_view> inFile;
    inFile.reserve(rows.size());
    for (Entry& row : rows) {
        auto it = slots_.find(row.key);
        if (it == slots_.end()) {
            // With a = 1 and b = 2 unchanged in the map and only a = 5 in the file, a becomes 5
            // and b is queued for writing. A key deleted in this run but not yet committed stays
            // deleted.
            it = slots_.emplace(std::move(row.key), Slot{std::move(row.value), true, false}).first;
        } else if (!it->second.changed) {
            it->second.value = std::move(row.value);
            it->second.present = true;
        }
        inFile.insert(it->first);
    }
    for (SlotEntry& entry : slots_) {
        if (entry.second.present && !entry.second.changed && !inFile.contains(entry.first))
            markChanged(entry);
    }
}

bool Settings::writeChanges() {
    // The wipe runs first in the same transaction, so it cannot remove the values written below. A
    // failing step rolls everything back, and the queue is left whole for the next try.
    if (!file_->beginWrite(wipePending_)) return false;
    for (const SlotEntry* entry : changed_) {
        const auto& [key, slot] = *entry;
        bool written = !slot.present ? file_->erase(key)
                       : std::holds_alternative<int>(slot.value)
                           ? file_->writeInt(key, std::get<int>(slot.value))
                           : file_->writeString(key, std::get<std::string>(slot.value));
        if (!written) return false;
    }
    return file_->endWrite();
}

void Settings::settleChanges() {
    for (SlotEntry* entry : changed_) {
        if (entry->second.present) {
            entry->second.changed = false;
        } else {
            // Erasing destroys the entry that this pointer refers to, so the queue must not be
            // read again before it is cleared below.
            slots_.erase(slots_.find(entry->first));  // the deletion is done: forget the key
        }
    }
    changed_.clear();
    wipePending_ = false;
}

}  // namespace dw
