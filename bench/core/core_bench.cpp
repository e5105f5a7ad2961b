// The frame's fixed costs: update dispatch, waiting routines, instantiate and destroy.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Baseline.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

struct Ticker : Component {
    int n = 0;
    void update() override { ++n; }
};

struct Waiter : Component {
    Routine wait() { co_await waitSeconds(1e9f); }
};

// One frame of 10,000 objects, each with one component that has an update, beside the
// baseline: a plain loop of virtual update calls over the same components ("x_baseline" is
// the frame's time per update over the loop's).
void BM_FrameWithUpdates(benchmark::State& state) {
    Runtime rt;
    const int count = static_cast<int>(state.range(0));
    std::vector<Component*> same;
    for (int i = 0; i < count; ++i) same.push_back(&rt.createObject("o").addComponent<Ticker>());
    rt.step(1.0f / 60.0f);
    auto frame = [&] { rt.step(1.0f / 60.0f); };
    auto plainLoop = [&] {
        for (Component* c : same) c->update();
    };
    bench::Baseline baseline;
    for (auto _ : state) {
        const double seconds = bench::secondsOf(frame);
        state.SetIterationTime(seconds);
        baseline.measured(seconds, count);
        baseline.plain(bench::secondsOf(plainLoop), count);
    }
    state.counters["ns_per_update"] = baseline.measuredNs();
    baseline.report(state);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame while 10,000 routines wait on waitSeconds.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Runtime rt;
    Waiter& w = rt.createObject("w").addComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) w.startRoutine(w.wait());
    rt.step(1.0f / 60.0f);
    for (auto _ : state) rt.step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiating and destroying 1,000 templates of three objects (one frame to destroy).
void BM_InstantiateAndDestroy(benchmark::State& state) {
    Runtime rt;
    TemplateRef t = makeRecipe("Fish", [](SceneObject& root) {
        root.addComponent<Ticker>();
        Runtime& r = root.runtime();
        r.createObject("Tail", &root.transform());
        r.createObject("Fin", &root.transform());
    });
    std::vector<SceneObject*> made;
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) made.push_back(rt.instantiate(t, {0, 0, 0}, kIdentity));
        for (SceneObject* o : made) rt.destroy(*o);
        made.clear();
        rt.step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMillisecond);

struct Quiet {
    Quiet() { Log::setEcho(false); }
} quiet;

}  // namespace
}  // namespace dw
