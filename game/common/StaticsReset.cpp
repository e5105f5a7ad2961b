/*
 * Keeps a list of named reset functions, filled by registrars and walked in order by resetAll.
 */
#include "game/common/StaticsReset.h"

#include <utility>

namespace {

struct Entry {
    std::string subsystem;
    StaticsReset::Fn fn;
};

// A function-local table: registrars run from static initialisers of other libraries.
std::vector<Entry>& table() {
    // Built on the first call, so a registrar that runs before this file's own statics still finds
    // a constructed table.
    static std::vector<Entry> t;
    return t;
}

}  // namespace

void StaticsReset::add(std::string subsystem, Fn fn) {
    for (Entry& e : table()) {
        if (e.subsystem == subsystem) {
            // The replaced entry keeps its place, so the reset order stays the same.
            e.fn = fn;
            return;
        }
    }
    table().push_back(Entry{std::move(subsystem), fn});
}

void StaticsReset::resetAll() {
    for (const Entry& e : table()) {
        if (e.fn) e.fn();
    }
}

std::vector<std::string> StaticsReset::subsystems() {
    std::vector<std::string> names;
    for (const Entry& e : table()) names.push_back(e.subsystem);
    return names;
}
