/*
 * Keeps a bounded history of log lines in memory and echoes new ones through spdlog. One
 * process-wide store holds the lines and the echo flag, and its mutex guards both for writers and
 * readers alike.
 */
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace dw {
namespace {

struct LogStore {
    std::mutex mutex;
    std::deque<LogLine> lines;
    bool echo = true;
};

LogStore& store() {
    static LogStore s;
    return s;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Needs the unsigned type: as negative chars, UTF-8 bytes would pass for control codes. A
        // newline becomes \x0a.
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

void Log::write(LogLevel level, std::string_view text) {
    LogStore& s = store();
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        if (s.lines.size() >= kMaxKept) s.lines.pop_front();
        s.lines.push_back(LogLine{level, std::string(text)});
        // Copied under the lock so that printing, which may be slow, happens outside it.
        echo = s.echo;
    }
    if (!echo) return;
    switch (level) {
        case LogLevel::Info:
            // Passed as an argument, not as the format, so braces in the text print unchanged.
            spdlog::info("{}", text);
            break;
        case LogLevel::Warning:
            spdlog::warn("{}", text);
            break;
        case LogLevel::Error:
            spdlog::error("{}", text);
            break;
    }
}

std::vector<LogLine> Log::lines() {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

bool Log::contains(std::string_view part) {
    return count(part) > 0;
}

std::size_t Log::count(std::string_view part) {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const LogLine& line : s.lines) {
        // Counts lines, not occurrences; an empty `part` matches every line.
        if (line.text.find(part) != std::string::npos) ++n;
    }
    return n;
}

void Log::clear() {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setEcho(bool echo) {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace dw
