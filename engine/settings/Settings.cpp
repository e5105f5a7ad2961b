#include "engine/settings/Settings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/SettingsFile.h"

namespace dw {
Settings::Settings(Runtime& runtime) : Settings(runtime, nullptr) {}

Settings::Settings(Runtime& runtime, std::unique_ptr<SettingsFile> file)
    : runtime_(runtime), file_(std::move(file)) {
    endOfFrameHandler_ = runtime_.addPhaseHandler(phase::kSettingsCommit, [this] { commit(); });
    quitHandler_ = runtime_.addPhaseHandler(phase::kSettingsCommitAtQuit, [this] { commit(); });
}

std::unique_ptr<Settings> Settings::openFile(Runtime& runtime, const std::filesystem::path& file) {
    if (file.empty()) {
        Log::error("Stored settings: no file given; keeping them in memory only");
        return std::make_unique<Settings>(runtime);
    }
    std::unique_ptr<Settings> settings(new Settings(runtime, std::make_unique<SettingsFile>(file)));
    settings->openStore();
    return settings;
}

Settings::~Settings() {
    commit();
    if (file_ && hasPendingChanges()) {
        Log::error("Stored settings: {} change(s) could not be written to {} and are lost",
                   changed_.size(), file_->path().string());
    }
}

const std::filesystem::path& Settings::file() const noexcept {
    static const std::filesystem::path none;
    return file_ ? file_->path() : none;
}

// --- Reading -----------------------------------------------------------------------------------

const Settings::Slot* Settings::findPresent(std::string_view key) const {
    auto it = slots_.find(key);
    return it != slots_.end() && it->second.present ? &it->second : nullptr;
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    const Slot* slot = findPresent(key);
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
    it->second.present = false;
    markChanged(*it);
}

void Settings::deleteAll() {
    slots_.clear();
    changed_.clear();
    // The file may hold rows the cache never saw (values of other types): all of them go.
    wipePending_ = true;
}

// --- Committing --------------------------------------------------------------------------------

void Settings::commit() {
    if (!hasPendingChanges()) return;
    if (!file_) {
        settleChanges();
        return;
    }
    if (!fileOpen_ && !openStore()) return;
    if (!writeChanges()) {
        fileOpen_ = false;
        reportWriteFailure(file_->lastError());
        return;
    }
    settleChanges();
    if (failureReported_) {
        failureReported_ = false;
        Log::info("Stored settings are written to {} again", file_->path().string());
    }
}

bool Settings::openStore() {
    SettingsFile::OpenReport report = file_->open();
    const std::string where = file_->path().string();
    fileOpen_ = report.access == SettingsFile::Access::Writable;
    if (!report.movedAsideTo.empty()) {
        if (fileOpen_) {
            Log::warning(
                "Stored settings file {} was unreadable ({}); moved it aside to {} and started a "
                "fresh store",
                where, report.damage, report.movedAsideTo.string());
        } else {
            Log::warning(
                "Stored settings file {} was unreadable ({}); moved it aside to {}, but a fresh "
                "store cannot "
                "be written ({}); keeping the settings in memory and retrying",
                where, report.damage, report.movedAsideTo.string(), report.problem);
            failureReported_ = true;
        }
    } else if (!fileOpen_) {
        reportWriteFailure(report.damage.empty() ? report.problem
                                                 : report.damage + "; " + report.problem);
    }
    takeRows(std::move(report.rows));
    return fileOpen_;
}

void Settings::takeRows(std::vector<Entry>&& rows) {
    // On a reopen the cache is the truth and the file may be a fresh one or may have missed
    // writes: every cached value is written again. (On the first open the cache is empty.)
    for (SlotEntry& entry : slots_) {
        if (entry.second.present) markChanged(entry);
    }
    if (wipePending_) return;  // whatever the file holds is about to be erased
    // Keys only the file knows (it could not be read before) join the cache as they are.
    for (Entry& row : rows)
        slots_.try_emplace(std::move(row.key), Slot{std::move(row.value), true, false});
}

bool Settings::writeChanges() {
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
            slots_.erase(slots_.find(entry->first));  // the deletion is done: forget the key
        }
    }
    changed_.clear();
    wipePending_ = false;
}

void Settings::reportWriteFailure(std::string_view why) {
    if (failureReported_) return;
    failureReported_ = true;
    Log::warning(
        "Stored settings cannot be written to {} ({}); keeping them in memory and retrying",
        file_->path().string(), why);
}

}  // namespace dw
