/*
 * Starts the game executable as a child process and turns the JSON it leaves behind into a Report
 * that tests can query. play() writes the input script and names the report file, launch() puts
 * the standing arguments in front, and spawn() runs the process, waits for it and collects its
 * output. The look-ups in Report search the parsed JSON afresh on each call. play() and spawn()
 * draw their file numbers from the same counter, so no run overwrites the files of an earlier one.
 */
#include "DeepwakeRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// The sanitizers' builds run the game several times slower, more so on a machine of two cores
// running tests side by side, so a launch gets longer before it counts as hung.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kLaunchSlowdown = 4;
#else
constexpr int kLaunchSlowdown = 1;
#endif

}  // namespace

// --- Report ------------------------------------------------------------------------------------

long Report::setting(const std::string& key, long missing) const {
    // at() throws when the whole section is absent, as in the empty Report of a failed play();
    // `missing` stands in only for an absent key or a value that is not an integer.
    const Json& s = json_.at("settings");
    auto it = s.find(key);
    return it != s.end() && it->is_number_integer() ? it->get<long>() : missing;
}

long Report::tally(const std::string& name) const {
    return json_.at("tallies").at(name).get<long>();
}

bool Report::flag(const std::string& name) const {
    return json_.at("tallies").at(name).get<bool>();
}

const Json* Report::object(const std::string& path) const {
    for (const Json& o : json_.at("objects")) {
        // The pointer leads into json_, so it is good only as long as this Report lives.
        if (o.value("path", "") == path) return &o;
    }
    return nullptr;
}

bool Report::active(const std::string& path) const {
    const Json* o = object(path);
    // False for an unknown path as well as for an inactive object; exists() tells the two apart.
    return o && o->value("active", false);
}

bool Report::exists(const std::string& path) const {
    return object(path) != nullptr;
}

std::vector<double> Report::position(const std::string& path) const {
    const Json* o = object(path);
    if (!o || !o->contains("position")) return {};
    return o->at("position").get<std::vector<double>>();
}

double Report::height(const std::string& path) const {
    const std::vector<double> at = position(path);
    if (at.size() == 3) return at[1];
    ADD_FAILURE() << "no " << path << " in the report";
    return std::numeric_limits<double>::quiet_NaN();
}

std::string Report::text(const std::string& path) const {
    const Json& texts = json_.at("texts");
    auto it = texts.find(path);
    return it != texts.end() ? it->get<std::string>() : "<none>";
}

bool Report::logContains(const std::string& part) const {
    for (const Json& line : json_.at("log")) {
        // An entry that is not a string is searched in its serialized JSON form.
        std::string text = line.is_string() ? line.get<std::string>() : line.dump();
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

const Json* Report::status(const std::string& path) const {
    for (const Json& s : json_.at("status")) {
        if (s.value("path", "") == path) return &s;
    }
    return nullptr;
}

long Report::health(const std::string& path) const {
    const Json* s = status(path);
    return s ? s->at("health").get<long>() : -1;
}

std::string Report::followState(const std::string& path) const {
    const Json* s = status(path);
    return s && s->contains("followState") ? s->at("followState").get<std::string>() : "<none>";
}

// --- DeepwakeRun -------------------------------------------------------------------------------

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

DeepwakeRun::DeepwakeRun() = default;
DeepwakeRun::~DeepwakeRun() = default;

Report DeepwakeRun::play(const std::vector<ScriptEvent>& events, long frames,
                         std::vector<std::string> extraArgs) {
    // The first play() takes 1 for its script and report, its spawn() takes 2 for the output, and
    // the next play() takes 3.
    const int n = ++runs_;
    const std::filesystem::path script = dir_ / ("script" + std::to_string(n) + ".json");
    const std::filesystem::path report = dir_ / ("report" + std::to_string(n) + ".json");
    Json list = Json::array();
    for (const ScriptEvent& e : events) {
        Json event = e.action;
        // The frame goes in beside the action's own key: a click at frame 3 becomes {"click":
        // "PlayButton", "frame": 3}.
        event["frame"] = e.frame;
        list.push_back(event);
    }
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(script) << Json{{"events", list}}.dump(2);

    std::vector<std::string> args = {"--frames", std::to_string(frames), "--input", script.string(),
                                     "--report", report.string()};
    for (std::string& a : extraArgs) args.push_back(std::move(a));
    Launch ran = launch(std::move(args));
    // The report's name is new for each play(), so a file found here was written by this run.
    if (ran.exitCode != 0 || !std::filesystem::exists(report)) {
        ADD_FAILURE() << "deepwake exited with " << ran.exitCode << ":\n" << ran.output;
        return {};
    }
    // With exceptions turned off, a malformed report yields a discarded value, which is checked
    // next.
    Json json = Json::parse(readFile(report), nullptr, false);
    if (json.is_discarded()) {
        ADD_FAILURE() << "the report is not JSON:\n" << readFile(report);
        return {};
    }
    return Report(std::move(json));
}

Launch DeepwakeRun::launch(std::vector<std::string> args, int timeoutSeconds) {
    std::vector<std::string> all = {DEEPWAKE_EXE};
    if (!windowed_) all.emplace_back("--headless");
    all.insert(all.end(), {"--data-dir", data_.string()});
    if (std::find(args.begin(), args.end(), "--content-dir") == args.end()) {
        all.push_back("--content-dir");
        all.push_back(DEEPWAKE_CONTENT_DIR);
    }
    for (std::string& a : args) all.push_back(std::move(a));
    return spawn(std::move(all), timeoutSeconds);
}

Launch DeepwakeRun::spawn(std::vector<std::string> args, int timeoutSeconds) {
    Launch result;
    const std::filesystem::path output = dir_ / ("output" + std::to_string(++runs_) + ".txt");
    std::vector<char*> argv;
    // argv points into the strings of `args`, which must stay unchanged until the process is
    // started; the list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in the order they are added: standard output goes to the file first, then
    // standard error is made a copy of it. The other way round, errors would go to the old
    // standard output.
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << argv[0];
        return result;
    }
    int status = 0;
    const int limitSeconds = timeoutSeconds * kLaunchSlowdown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits until the killed child is reaped; its status then tells of a signal, which
            // becomes exit code -1 below.
            waitpid(pid, &status, 0);
            result.output = "(killed after " + std::to_string(limitSeconds) + " s)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    exitCode_ = result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Appended, so the note about a killed run stays ahead of what the game printed.
    result.output += readFile(output);
    return result;
}

}  // namespace e2e
