#pragma once
// Log: the game's debug log. Every line is printed through spdlog and kept in memory, in order,
// so tests and the automation report can read what was said.

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// Outside text made safe for one log line: control bytes written as \xNN.
std::string printable(std::string_view text);

class Log {
public:
    static void write(LogLevel level, std::string_view text);

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... Args>
    static void info(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void warning(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    /// The kept lines, oldest first (at most kMaxKept; older ones are dropped).
    static std::vector<LogLine> lines();
    /// True if any kept line contains `part`.
    static bool contains(std::string_view part);
    /// Number of kept lines that contain `part`.
    static std::size_t count(std::string_view part);
    static void clear();
    /// Stops printing to the console (lines are still kept); for tests and benchmarks.
    static void setEcho(bool echo);

    static constexpr std::size_t kMaxKept = 100000;
};

}  // namespace dw
