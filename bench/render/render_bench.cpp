// Render benchmarks: frames of the demo scene with a school of 500 instanced fish in a real
// 1280 x 720 window (under Xvfb with Mesa's software renderer when there is no screen), above
// and under water (the sea's tint, fog and light on the floor, side by side under the same load),
// the time from opening the window to the first frame on screen, and the headless cost of
// collecting the draw lists.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render/render_bench

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "examples/demo/DemoScene.h"

namespace dw {
namespace {

AppConfig windowConfig() {
    AppConfig c;
    c.vsync = false;  // measure the renderer, not the display's refresh
    c.audio = false;
    c.frameDt = 1.0f / 60.0f;
    return c;
}

void BM_DemoSceneFrame(benchmark::State& state) {
    Log::setEcho(false);
    Runtime runtime;
    App app(windowConfig());
    if (app.open(runtime) != 0) {
        state.SkipWithError(app.error().c_str());
        return;
    }
    DemoSceneOptions options;
    options.schoolSize = static_cast<int>(state.range(0));
    buildDemoScene(runtime, options);
    for (const auto& o : runtime.objects()) {
        for (Camera* c : o->getComponents<Camera>()) c->underwater = state.range(1) != 0;
    }
    for (int i = 0; i < 10; ++i) app.runFrame(runtime);  // uploads and shader warm-up
    for (auto _ : state) app.runFrame(runtime);
    const RenderStats& s = runtime.service<Renderer>().stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
}
// Args: the school's size, and 1 to draw it from under water.
BENCHMARK(BM_DemoSceneFrame)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// Cold start each time: generated textures and meshes are made afresh.
void BM_OpenToFirstFrame(benchmark::State& state) {
    Log::setEcho(false);
    for (auto _ : state) {
        Resources::clearCache();
        auto started = std::chrono::steady_clock::now();
        Runtime runtime;
        App app(windowConfig());
        if (app.open(runtime) != 0) {
            state.SkipWithError(app.error().c_str());
            return;
        }
        DemoSceneOptions options;
        options.schoolSize = 500;
        buildDemoScene(runtime, options);
        app.runFrame(runtime);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}
BENCHMARK(BM_OpenToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The scene render's own work with the null back end: no GPU, no window.
void BM_CollectDrawLists(benchmark::State& state) {
    Log::setEcho(false);
    Runtime runtime;
    DemoSceneOptions options;
    options.schoolSize = static_cast<int>(state.range(0));
    buildDemoScene(runtime, options);
    runtime.step(1.0f / 60.0f);
    FrameDrawData frame;
    for (auto _ : state) {
        runtime.service<Renderer>().collect(frame);
        benchmark::DoNotOptimize(frame.passes.data());
    }
}
BENCHMARK(BM_CollectDrawLists)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dw
