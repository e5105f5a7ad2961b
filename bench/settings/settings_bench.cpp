// Costs of the stored settings on the paths a frame takes: cached reads and writes (target:
// a write of a cached key in at most 100 ns, allocating nothing) and the end-of-frame commit
// (target: 20 changed keys in at most 1 ms; "slowest_us" is the slowest single commit). The file
// lives on the temp folder's disk. Without frame pacing the log grows faster than the background
// checkpoints empty it, so the slowest commit here includes the rare checkpoint the main thread
// then does itself.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/Baseline.h"
#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

namespace dw {
namespace {

// A scratch folder with a settings file, removed at the end.
class BenchStore {
public:
    BenchStore() {
        Log::setEcho(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dw-settings-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        settings_ = Settings::openFile(runtime_, folder_ / Settings::kFileName);
    }
    ~BenchStore() {
        settings_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    Settings& settings() { return *settings_; }
    Runtime& runtime() { return runtime_; }

private:
    std::filesystem::path folder_;
    Runtime runtime_;
    std::unique_ptr<Settings> settings_;
};

std::vector<std::string> keys(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("imgLink" + std::to_string(i));
    return out;
}

void reportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/op"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// A write of a cached key, beside the baseline: the same write to a plain hash map of the same
// key ("x_baseline" is the setting's time over the map's). The two take turns in batches of a
// thousand writes, so both see the same load.
void BM_SetIntCachedKey(benchmark::State& state) {
    constexpr int kBatch = 1000;
    BenchStore store;
    Settings& settings = store.settings();
    settings.setInt("Totalscore", 0);
    settings.commit();
    std::unordered_map<std::string, int> plain{{"Totalscore", 0}};
    const std::string key = "Totalscore";
    int value = 0;
    auto writes = [&] {
        for (int i = 0; i < kBatch; ++i) settings.setInt("Totalscore", ++value);
    };
    auto plainWrites = [&] {
        for (int i = 0; i < kBatch; ++i) {
            plain[key] = ++value;
            benchmark::ClobberMemory();
        }
    };
    bench::Baseline baseline;
    long long before = bench::allocationCount();
    while (state.KeepRunningBatch(kBatch)) {
        const double seconds = bench::secondsOf(writes);
        state.SetIterationTime(seconds);
        baseline.measured(seconds, kBatch);
        baseline.plain(bench::secondsOf(plainWrites), kBatch);
    }
    reportAllocations(state, before);
    baseline.report(state);
}
BENCHMARK(BM_SetIntCachedKey)->UseManualTime();

// The steady state of a frame: twenty keys committed by the previous frame change again (the
// commit between frames is not timed). Time is per frame of twenty writes.
void BM_TwentyWritesAfterCommit(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    const std::vector<std::string> names = keys(20);
    int frame = 0;
    for (const std::string& key : names) settings.setInt(key, frame);
    settings.commit();
    long long allocated = 0;
    for (auto _ : state) {
        ++frame;
        long long before = bench::allocationCount();
        auto start = std::chrono::steady_clock::now();
        for (const std::string& key : names) settings.setInt(key, frame);
        auto end = std::chrono::steady_clock::now();
        allocated += bench::allocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        settings.commit();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TwentyWritesAfterCommit)->UseManualTime();

void BM_SetStringCachedKey(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    std::string values[2] = {"ca-app-unit/0000000001", "ca-app-unit/0000000002"};
    settings.setString("ID_2", values[0]);
    int flip = 0;
    long long before = bench::allocationCount();
    for (auto _ : state) settings.setString("ID_2", values[flip ^= 1]);
    reportAllocations(state, before);
}
BENCHMARK(BM_SetStringCachedKey);

void BM_GetInt(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    for (const std::string& key : keys(200)) settings.setInt(key, 1);
    settings.setInt("Totalscore", 1200);
    settings.commit();
    for (auto _ : state) benchmark::DoNotOptimize(settings.getInt("Totalscore"));
}
BENCHMARK(BM_GetInt);

// One end-of-frame commit of N changed int keys (and the N writes before it).
void BM_CommitChangedKeys(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    const std::vector<std::string> names = keys(static_cast<int>(state.range(0)));
    for (const std::string& key : names) settings.setInt(key, 0);
    settings.commit();
    int frame = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : names) settings.setInt(key, frame);
        auto start = std::chrono::steady_clock::now();
        settings.commit();
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_CommitChangedKeys)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// 20 changed keys among the hundreds a long-played game holds (promotion keys pile up).
void BM_CommitTwentyOfManyKeys(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    const std::vector<std::string> names = keys(2000);
    for (const std::string& key : names)
        settings.setString(key, "https://example.org/promo/" + key + ".png");
    settings.commit();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 20; ++i)
            settings.setInt(names[static_cast<std::size_t>((frame * 37 + i * 101) % 2000)], frame);
        settings.commit();
    }
}
BENCHMARK(BM_CommitTwentyOfManyKeys)->Unit(benchmark::kMicrosecond);

// Frames paced at 60 per second, each committing 20 changed keys of 600 bytes: the log passes the
// checkpoint size every few hundred frames and the background thread empties it between frames.
// Time is per commit; "slowest_us" is the slowest commit, the one that starts the log over.
void BM_PacedFramesOfTwentyKeys(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    const std::vector<std::string> names = keys(20);
    int frame = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        ++frame;
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        for (const std::string& key : names)
            settings.setString(key, std::to_string(frame) + std::string(600, 'p'));
        auto start = std::chrono::steady_clock::now();
        settings.commit();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1e6);
    }
    state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_PacedFramesOfTwentyKeys)
    ->Iterations(480)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Frames at 60 per second on a store of 20,000 keys whose disk refuses every write (a full disk,
// as the process's file-size limit makes it): each frame changes a key and ends with its commit.
// Tries at the file come seconds apart, so most frames touch no disk; "slowest_us" is a try
// (the store opened and all its rows read again).
void BM_FramesWhileTheDiskRefusesWrites(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    const std::vector<std::string> names = keys(20000);
    for (const std::string& key : names) settings.setString(key, "https://example.org/" + key);
    settings.commit();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit full = saved;
    full.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &full);
    auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    int frame = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        settings.setInt("Totalscore", ++frame);
        auto start = std::chrono::steady_clock::now();
        store.runtime().step(1.0f / 60.0f);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1e6);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    state.counters["slowest_us"] = slowest;
    state.counters["writable"] = settings.isWritable() ? 1 : 0;
}
BENCHMARK(BM_FramesWhileTheDiskRefusesWrites)
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CommitNothing(benchmark::State& state) {
    BenchStore store;
    Settings& settings = store.settings();
    settings.setInt("Totalscore", 1);
    settings.commit();
    for (auto _ : state) settings.commit();
}
BENCHMARK(BM_CommitNothing);

}  // namespace
}  // namespace dw
