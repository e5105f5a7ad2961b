#pragma once
// LinkOpener: opens a web page or a store page in the system's browser or store application.
//
// Only http, https and store ("market://") links are opened; anything else (javascript:, file:,
// data:, control characters, ...) is refused with a log line. A link is handed to `xdg-open` as a
// single argument of a program started without a shell, so nothing in it is ever interpreted.
// The launcher can be replaced: tests record the argument list, and headless runs start nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class LinkOpener {
public:
    /// Starts a program from its argument list (argv[0] is the program); true if it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Opens the link with the launcher; false if the link was refused or nothing could start.
    static bool openLink(std::string_view url);
    /// True for the links openLink accepts.
    [[nodiscard]] static bool isAllowedLink(std::string_view url) noexcept;
    /// Replaces the launcher for the whole process; an empty one restores startProgram.
    static void setLauncher(Launcher launcher);
    /// The default launcher: starts the program found on PATH without a shell and without
    /// waiting for it (its exit is collected in the background).
    static bool startProgram(const std::vector<std::string>& argv);
};

}  // namespace dw
