#pragma once
// A benchmark beside its baseline: the same work done the plain way, timed in the same run, so
// the ratio of the two means something on a shared, noisy machine where the times alone do not.
// Adds the counters "baseline_ns" (the plain way's time per operation) and "x_baseline" (the
// benchmark's time per operation over the baseline's: 3 is three times slower, 0.01 a hundred
// times faster).
//
//   Baseline baseline;
//   for (auto _ : state) {
//       baseline.measured(secondsOf([&] { rt.step(dt); }));
//       baseline.plain(secondsOf([&] { for (Component* c : same) c->update(); }));
//   }
//   baseline.report(state);

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace dw::bench {

template <class Work>
double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Baseline {
public:
    /// Time of `operations` operations the benchmark measures.
    void measured(double seconds, std::int64_t operations = 1) {
        measuredSeconds_ += seconds;
        measuredOperations_ += operations;
    }
    /// Time of `operations` operations done the plain way.
    void plain(double seconds, std::int64_t operations = 1) {
        plainSeconds_ += seconds;
        plainOperations_ += operations;
    }
    /// The benchmark's and the baseline's time per operation, in nanoseconds.
    [[nodiscard]] double measuredNs() const {
        return perOperationNs(measuredSeconds_, measuredOperations_);
    }
    [[nodiscard]] double plainNs() const { return perOperationNs(plainSeconds_, plainOperations_); }

    void report(benchmark::State& state) const {
        state.counters["baseline_ns"] = plainNs();
        state.counters["x_baseline"] = plainNs() > 0.0 ? measuredNs() / plainNs() : 0.0;
    }

private:
    static double perOperationNs(double seconds, std::int64_t operations) {
        return operations > 0 ? seconds * 1e9 / static_cast<double>(operations) : 0.0;
    }

    double measuredSeconds_ = 0.0;
    double plainSeconds_ = 0.0;
    std::int64_t measuredOperations_ = 0;
    std::int64_t plainOperations_ = 0;
};

}  // namespace dw::bench
