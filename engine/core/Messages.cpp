/*
 * Keeps one process-wide table of handlers by message name and calls, in the order added, those
 * whose matcher accepts the component.
 */
#include "engine/core/Messages.h"

#include <map>
#include <vector>

#include "engine/core/Component.h"

namespace dw {
namespace {

struct Entry {
    Messages::Matcher matcher;
    Messages::Handler handler;
};

std::map<std::string, std::vector<Entry>, std::less<>>& table() {
    // Built on first use, so static registrars in other files can add to it whatever their
    // initialization order.
    static std::map<std::string, std::vector<Entry>, std::less<>> t;
    return t;
}

}  // namespace

void Messages::add(std::string name, Matcher matcher, Handler handler) {
    table()[std::move(name)].push_back(Entry{matcher, std::move(handler)});
}

int Messages::deliver(Component& c, std::string_view name, const MessageArg& arg) {
    auto it = table().find(name);
    if (it == table().end()) return 0;
    int called = 0;
    for (const Entry& e : it->second) {
        // Must come first: the registrar's handlers downcast without a check.
        if (e.matcher(c)) {
            e.handler(c, arg);
            ++called;
        }
    }
    return called;
}

}  // namespace dw
