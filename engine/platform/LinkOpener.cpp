/*
 * Checks a link against a short list of schemes, then passes it as one argument to a launcher. The
 * launcher is process-wide state behind a mutex; while none is set, startProgram spawns the
 * program itself and leaves a detached thread to reap it.
 */
#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace dw {
namespace {

std::mutex gLauncherMutex;
// Guarded by gLauncherMutex; empty means startProgram is used.
LinkOpener::Launcher gLauncher;

// The prefix must already be lower case, as only the text is folded. Folding covers ASCII letters
// alone, so the locale has no say.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool LinkOpener::isAllowedLink(std::string_view url) noexcept {
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    static constexpr std::array<std::string_view, 3> kAllowedPrefixes = {"http://", "https://",
                                                                         "market://"};
    for (std::string_view prefix : kAllowedPrefixes) {
        if (startsWithIgnoringCase(url, prefix)) return url.size() > prefix.size();
    }
    return false;
}

bool LinkOpener::openLink(std::string_view url) {
    if (!isAllowedLink(url)) {
        Log::warning("Refused to open link \"{}\": only http, https and market:// links open",
                     printable(url));
        return false;
    }
    Log::info("Opening link {}", url);
    std::vector<std::string> argv = {"xdg-open", std::string(url)};
    // Copied under the lock but called after it is released, so a launcher may itself call
    // setLauncher without deadlocking.
    Launcher launcher;
    {
        std::lock_guard lock(gLauncherMutex);
        launcher = gLauncher;
    }
    return launcher ? launcher(argv) : startProgram(argv);
}

void LinkOpener::setLauncher(Launcher launcher) {
    std::lock_guard lock(gLauncherMutex);
    gLauncher = std::move(launcher);
}

bool LinkOpener::startProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        Log::error("Cannot start a program without a name");
        return false;
    }
    // The pointers borrow argv's strings, which outlive the spawn call; the closing null marks the
    // end of the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // The error number is the return value, not errno.
    const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        Log::error("Cannot start {}: {}", argv.front(), std::strerror(error));
        return false;
    }
    // Collect the child's exit so it does not linger as a zombie; nobody waits for its result.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace dw
