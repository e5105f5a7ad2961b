#pragma once
// Helpers for the stored-settings tests: direct looks into the SQLite file that do not go through
// Settings. Each test keeps its file in a dw::test::TempFolder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/settings/SettingValue.h"
#include "tests/support/TempFolder.h"

namespace dw::test {

/// Every row of the settings table as it is on disk, read with a connection of its own.
inline std::map<std::string, SettingValue> rowsOnDisk(const std::filesystem::path& file) {
    std::map<std::string, SettingValue> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
                rows[key] = sqlite3_column_int(statement, 1);
            } else {
                rows[key] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
            }
        }
    } else {
        ADD_FAILURE() << "cannot read " << file << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

/// The verdict of SQLite's full integrity check ("ok" when sound).
inline std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace dw::test
