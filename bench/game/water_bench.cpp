// The waving sea, against a budget of 0.25 ms a frame for a surface of 4,096 vertices: every
// height rewritten from its rest position, the positions copied into the mesh and the normals
// recomputed. The working array is made on the first frame and reused, which the benchmark
// checks as it goes.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/world/TBS_Water.h"

namespace {

// A 64 x 64 grid of corners (63 x 63 cells) is 4,096 vertices.
void BM_WaterSurface4096(benchmark::State& state) {
    dw::Log::setEcho(false);
    dw::Runtime rt;
    TBS_Water* water = nullptr;
    {
        dw::BuildScope scope(rt);
        dw::SceneObject& sea = rt.createObject("Sea");
        sea.addComponent<dw::MeshRenderer>().sharedMesh =
            dw::Primitives::gridPlane({200.0f, 200.0f, 63, 63, false});
        water = &sea.addComponent<TBS_Water>();
    }
    rt.step(1.0f / 60.0f);
    const dw::Vec3* working = water->vertices.data();
    for (auto _ : state) {
        rt.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(water->mesh->normals().data());
    }
    if (water->vertices.data() != working) state.SkipWithError("the working array was remade");
    state.counters["vertices"] = static_cast<double>(water->mesh->vertexCount());
}
BENCHMARK(BM_WaterSurface4096)->Unit(benchmark::kMicrosecond);

}  // namespace
