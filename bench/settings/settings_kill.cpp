// settings_kill: the stored settings under SIGKILL, at the depth a store release needs.
//
// Each round starts a writer process on the same settings file, which commits frame after frame
// (every key of a frame holds the frame's number) and tells this process of each commit through
// a pipe; the writer is killed at a random moment, on opening, in the middle of a commit or
// between two. The file must then be sound, hold one whole frame (no key from another), and hold
// at least the last frame the writer reported committed; the next round writes on from there.
//
//   settings_kill [--rounds N] [--seed S]       (100 rounds by default; exit 1 on any fault)

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

namespace {

using dw::Runtime;
using dw::Settings;

constexpr int kKeysPerFrame = 8;
// Kills land anywhere in the first 250 ms of a writer's life: its opening of the file takes a few
// milliseconds, the rest is a stream of commits (a few thousand frames).
constexpr int kLatestKillMicroseconds = 250000;

std::string keyOf(int i) {
    std::string key = "frame-key-";
    key += std::to_string(i);
    return key;
}

std::string labelOf(int frame) {
    std::string label = "frame ";
    label += std::to_string(frame);
    return label;
}

// The writer: frames of changes, each committed by the runtime at the end of its frame, then
// reported through the pipe: the frame's number, or minus it when the commit did not land (the
// store keeps the changes for the next frame). Never returns.
[[noreturn]] void writeFrames(const std::filesystem::path& file, int firstFrame, int reportFd) {
    Runtime runtime;
    Settings& settings = runtime.installService(Settings::openFile(runtime, file));
    for (int frame = firstFrame;; ++frame) {
        for (int i = 0; i < kKeysPerFrame; ++i) settings.setInt(keyOf(i), frame);
        settings.setString("frame-label", labelOf(frame));
        runtime.step(1.0f / 60.0f);
        const int report = settings.hasPendingChanges() ? -frame : frame;
        if (write(reportFd, &report, sizeof report) != sizeof report) _exit(3);
    }
}

// SQLite's full check of the file, through a connection of its own ("ok" when sound). The
// connection may write: after a kill it first recovers the log, as the game's own would.
std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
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

// A file moved aside as damaged: the store started over, which loses everything.
bool anythingMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

struct Tally {
    long framesCommitted = 0;
    long lostFrames = 0;     // reported committed, then missing from the file
    long failedCommits = 0;  // on a sound disk, none
    int tornRounds = 0;      // keys from different frames
    int unsoundRounds = 0;
    int restartedRounds = 0;  // the file was moved aside
    int killedOnOpening = 0;  // before the first commit
};

// --rounds N (1 to a million) and --seed S (a 32-bit number); false on anything else.
bool parseArgs(int argc, char** argv, int& rounds, unsigned& seed) {
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc || (flag != "--rounds" && flag != "--seed")) return false;
        const char* text = argv[i + 1];
        if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (*end != '\0' || errno != 0 || v > 0xffffffffull) return false;
        if (flag == "--seed") {
            seed = static_cast<unsigned>(v);
        } else if (v >= 1 && v <= 1000000) {
            rounds = static_cast<int>(v);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 100;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    if (!parseArgs(argc, argv, rounds, seed)) {
        std::fprintf(stderr, "usage: settings_kill [--rounds N (1..1000000)] [--seed S]\n");
        return 2;
    }
    dw::Log::setEcho(false);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dw-settings-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("settings_kill: mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / Settings::kFileName;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAt(0, kLatestKillMicroseconds);
    Tally tally;
    int lastFrame = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            std::perror("settings_kill: pipe");
            return 1;
        }
        const auto delay = std::chrono::microseconds(killAt(random));
        pid_t writer = fork();
        if (writer < 0) {
            std::perror("settings_kill: fork");
            return 1;
        }
        if (writer == 0) {
            close(pipeFds[0]);
            writeFrames(file, lastFrame + 1, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(delay);
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        // Every report written before the kill is in the pipe.
        int reported = lastFrame;
        long reports = 0;
        for (int frame = 0; read(pipeFds[0], &frame, sizeof frame) == sizeof frame; ++reports) {
            if (frame > 0) {
                reported = frame;
                ++tally.framesCommitted;
            } else {
                ++tally.failedCommits;
            }
        }
        close(pipeFds[0]);
        if (reports == 0) ++tally.killedOnOpening;
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "settings_kill: round %d: the writer ended by itself (%d)\n",
                         round, status);
            return 1;
        }

        // A writer killed before it made the file leaves none (only before the first commit).
        const bool noFile = !std::filesystem::exists(file) && lastFrame == 0;
        const std::string integrity = noFile ? "ok" : integrityOf(file);
        bool fault = false;
        if (integrity != "ok") {
            ++tally.unsoundRounds;
            fault = true;
            std::fprintf(stderr, "round %d: integrity check: %s\n", round, integrity.c_str());
        }
        Runtime runtime;
        auto settings = Settings::openFile(runtime, file);
        if (anythingMovedAside(folder)) {
            ++tally.restartedRounds;
            fault = true;
            std::fprintf(stderr, "round %d: the file was moved aside as damaged\n", round);
        }
        // A writer killed before its first commit leaves the previous round's frame.
        const int frame = settings->getInt(keyOf(0), lastFrame);
        bool whole = settings->getString("frame-label", labelOf(lastFrame)) == labelOf(frame);
        for (int i = 1; i < kKeysPerFrame; ++i)
            whole = whole && settings->getInt(keyOf(i), lastFrame) == frame;
        if (!whole) {
            ++tally.tornRounds;
            fault = true;
            std::fprintf(stderr, "round %d: the keys hold different frames\n", round);
        }
        // The writer may have committed one more frame than it could report.
        if (frame < reported) {
            tally.lostFrames += reported - frame;
            fault = true;
            std::fprintf(stderr, "round %d: frame %d reported committed, the file holds %d\n",
                         round, reported, frame);
        } else if (frame > reported + 1) {
            fault = true;
            std::fprintf(stderr, "round %d: the file holds frame %d, never written (last %d)\n",
                         round, frame, reported);
        }
        settings.reset();
        if (fault)
            std::fprintf(stderr, "round %d: the writer was killed after %lld us\n", round,
                         static_cast<long long>(delay.count()));
        lastFrame = frame;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const bool ok = tally.lostFrames == 0 && tally.failedCommits == 0 && tally.tornRounds == 0 &&
                    tally.unsoundRounds == 0 && tally.restartedRounds == 0;
    std::printf(
        "settings_kill: %d rounds (seed %u) in %.1f s, %ld frames committed, %d kills before the "
        "first commit\n"
        "  lost committed frames: %ld\n"
        "  commits that did not land: %ld\n"
        "  rounds with keys of different frames: %d\n"
        "  rounds failing the integrity check: %d\n"
        "  rounds that moved the file aside: %d\n"
        "settings_kill: %s\n",
        rounds, seed, seconds, tally.framesCommitted, tally.killedOnOpening, tally.lostFrames,
        tally.failedCommits, tally.tornRounds, tally.unsoundRounds, tally.restartedRounds,
        ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
