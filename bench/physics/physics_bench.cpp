// The physics world's per-step and per-query costs: a fixed step with many moving kinematic
// colliders and triggers, sphere overlaps, rays, a character controller move over a triangle
// mesh, and one large overlap per enemy per frame. "allocs_per_op" counts heap allocations in
// the timed loop (steady state: there should be none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/Baseline.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Every heap allocation of the process, Bullet's included, goes through malloc: count them
// (glibc's own allocator does the work).
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* malloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace dw {
namespace {

void quiet() {
    Log::setEcho(false);
}

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                           static_cast<double>(state.iterations()));
}

// 2,000 kinematic bodies circling through 200 trigger volumes; one fixed step per iteration
// (the transforms moved, then the step with its trigger events).
void BM_FixedStepKinematicsAndTriggers(benchmark::State& state) {
    quiet();
    Runtime rt;
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    Random random(3);
    struct Mover {
        Transform* t;
        Vec3 center;
        float phase;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 2000; ++i) {
        SceneObject& o = rt.createObject("fish");
        Vec3 c{random.range(-150.0f, 150.0f), random.range(0.0f, 10.0f),
               random.range(-150.0f, 150.0f)};
        o.transform().setPosition(c);
        o.addComponent<SphereCollider>().radius = 0.5f;
        o.addComponent<Rigidbody>().isKinematic = true;
        movers.push_back({&o.transform(), c, random.range(0.0f, 6.28f)});
    }
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = rt.createObject("volume");
        o.transform().setPosition(
            {random.range(-150.0f, 150.0f), 5.0f, random.range(-150.0f, 150.0f)});
        BoxCollider& b = o.addComponent<BoxCollider>();
        b.size = {8.0f, 10.0f, 8.0f};
        b.isTrigger = true;
    }
    float t = 0.0f;
    auto step = [&] {
        t += 0.02f;
        for (const Mover& m : movers) {
            float a = m.phase + t;
            m.t->setPosition(m.center + Vec3{3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)});
        }
        world.simulate(0.02f);
    };
    for (int i = 0; i < 400; ++i) step();  // once round the circles: every buffer has grown
    long before = gAllocations.load();
    for (auto _ : state) step();
    reportAllocations(state, before);
}
BENCHMARK(BM_FixedStepKinematicsAndTriggers)->Unit(benchmark::kMicrosecond);

// 10,000 static spheres on a grid; an overlap of radius 15 that finds 10 of them, beside the
// baseline: a brute-force scan of the same colliders, testing each one's centre and radius
// ("x_baseline" is the overlap's time over the scan's).
void BM_OverlapSphere(benchmark::State& state) {
    quiet();
    Runtime rt;
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    const float spacing = 8.5f;
    std::vector<SphereCollider*> same;
    for (int z = 0; z < 100; ++z) {
        for (int x = 0; x < 100; ++x) {
            SceneObject& o = rt.createObject("rock");
            o.transform().setPosition({x * spacing, 0.0f, z * spacing});
            same.push_back(&o.addComponent<SphereCollider>());
            same.back()->radius = 0.5f;
        }
    }
    std::vector<Collider*> found;
    found.reserve(64);
    // A centre near the middle where the sphere holds exactly ten.
    Vec3 center{425.0f, 0.0f, 425.0f};
    for (float dx = 0.0f; dx < spacing; dx += 0.25f) {
        if (world.overlapSphere({420.0f + dx, 0.0f, 420.0f + dx * 0.5f}, 15.0f, found) == 10) {
            center = {420.0f + dx, 0.0f, 420.0f + dx * 0.5f};
            break;
        }
    }
    std::vector<Collider*> scanned;
    scanned.reserve(64);
    auto overlap = [&] {
        world.overlapSphere(center, 15.0f, found);
        benchmark::DoNotOptimize(found.data());
    };
    auto scan = [&] {
        scanned.clear();
        for (SphereCollider* c : same) {
            const float reach = 15.0f + c->radius;
            if (glm::dot(c->transform().position() - center, c->transform().position() - center) <=
                reach * reach)
                scanned.push_back(c);
        }
        benchmark::DoNotOptimize(scanned.data());
    };
    bench::Baseline baseline;
    long before = gAllocations.load();
    for (auto _ : state) {
        const double seconds = bench::secondsOf(overlap);
        state.SetIterationTime(seconds);
        baseline.measured(seconds);
        baseline.plain(bench::secondsOf(scan));
    }
    reportAllocations(state, before);
    state.counters["found"] = static_cast<double>(found.size());
    baseline.report(state);
    if (scanned.size() != found.size()) state.SkipWithError("the scan and the overlap disagree");
}
BENCHMARK(BM_OverlapSphere)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A ray across the same field of 10,000, hitting the nearest of those along it.
void BM_Raycast(benchmark::State& state) {
    quiet();
    Runtime rt;
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    for (int z = 0; z < 100; ++z) {
        for (int x = 0; x < 100; ++x) {
            SceneObject& o = rt.createObject("rock");
            o.transform().setPosition({x * 8.5f, 0.0f, z * 8.5f});
            o.addComponent<SphereCollider>().radius = 0.5f;
        }
    }
    RaycastHit hit;
    world.raycast({-10.0f, 0.0f, 420.0f}, {1.0f, 0.0f, 0.0f}, hit);
    long before = gAllocations.load();
    for (auto _ : state) {
        bool any = world.raycast({-10.0f, 0.3f, 425.0f}, {1.0f, 0.0f, 0.01f}, hit, 200.0f);
        benchmark::DoNotOptimize(any);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// A 100 m square sea floor of gently rolling triangles, `cell` metres on a side (1 m gives
// 20,000 triangles).
void seaFloor(Runtime& rt, float cell) {
    const int n = static_cast<int>(100.0f / cell);
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            float px = x * cell - 50.0f, pz = z * cell - 50.0f;
            v.push_back({px, 0.3f * std::sin(px * 0.4f) * std::cos(pz * 0.3f), pz});
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
            auto row = static_cast<std::uint32_t>(n + 1);
            idx.insert(idx.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    rt.createObject("Sea floor").addComponent<MeshCollider>().setMesh(std::move(v), std::move(idx));
}

// One walking move (with the grounded push-down) of a controller across the sea floor;
// range(0) is the triangles' cell size in metres.
void BM_ControllerMoveOnMesh(benchmark::State& state) {
    quiet();
    Runtime rt;
    seaFloor(rt, static_cast<float>(state.range(0)));
    SceneObject& player = rt.createObject("Player");
    player.transform().setPosition({0.0f, 3.0f, 0.0f});
    CharacterController& cc = player.addComponent<CharacterController>();
    cc.move({0.0f, -5.0f, 0.0f});
    float dir = 1.0f;
    auto walk = [&] {
        if (std::abs(player.transform().position().x) > 40.0f) dir = -dir;
        cc.move({0.1f * dir, -0.3f, 0.03f * dir});
    };
    for (int i = 0; i < 1000; ++i) walk();
    long before = gAllocations.load();
    for (auto _ : state) walk();
    reportAllocations(state, before);
    state.counters["grounded"] = cc.isGrounded() ? 1.0 : 0.0;
}
BENCHMARK(BM_ControllerMoveOnMesh)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("cell_m")
    ->Unit(benchmark::kMicrosecond);

// N enemies (character controllers) over a 400 m square of sea with 200 rocks, each doing one
// radius-118 sphere overlap per frame; with range(1) = 1 each also moves and turns first, as
// the enemy AI does. Time per frame.
void BM_EnemyOverlaps(benchmark::State& state) {
    quiet();
    Runtime rt;
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    Random random(11);
    const int count = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = rt.createObject("rock");
        o.transform().setPosition(
            {random.range(-200.0f, 200.0f), 0.0f, random.range(-200.0f, 200.0f)});
        o.addComponent<BoxCollider>().size = {3.0f, 3.0f, 3.0f};
    }
    std::vector<CharacterController*> enemies;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = rt.createObject("shark");
        o.transform().setPosition(
            {random.range(-200.0f, 200.0f), 5.0f, random.range(-200.0f, 200.0f)});
        enemies.push_back(&o.addComponent<CharacterController>());
    }
    std::vector<Collider*> found;
    found.reserve(static_cast<std::size_t>(count) + 256);
    std::size_t total = 0;
    auto frame = [&] {
        total = 0;
        for (CharacterController* e : enemies) {
            if (moving) {
                Transform& t = e->transform();
                e->move(t.forward() * 0.05f);
                t.rotate({0.0f, 1.0f, 0.0f});
            }
            total += static_cast<std::size_t>(
                world.overlapSphere(e->transform().position(), 118.0f, found));
        }
    };
    for (int i = 0; i < 3; ++i) frame();
    long before = gAllocations.load();
    for (auto _ : state) frame();
    reportAllocations(state, before);
    state.counters["found_per_query"] = static_cast<double>(total) / count;
    state.counters["us_per_enemy"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyOverlaps)
    ->ArgsProduct({{250, 500, 1000}, {0, 1}})
    ->ArgNames({"enemies", "moving"})
    ->Unit(benchmark::kMillisecond);

// The same enemies while hurt, searching for their target as the enemy AI does: the creature and
// two allies sit on a layer of their own, and each enemy's radius-118 overlap takes that layer
// only; with range(1) = 1 each also moves and turns before its search, as the AI does. Time per
// frame, and "search_ms_per_frame" for the searches alone: they should cost what the few targets
// cost, not what the world holds (at most 3 ms for 1,000, and at most 5 times the cost for 250).
void BM_TargetSearchByLayer(benchmark::State& state) {
    quiet();
    constexpr int kEnemyLayer = 9;
    constexpr int kTargetLayer = 11;
    Runtime rt;
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    Random random(11);
    const int count = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = rt.createObject("rock");
        o.transform().setPosition(
            {random.range(-200.0f, 200.0f), 0.0f, random.range(-200.0f, 200.0f)});
        o.addComponent<BoxCollider>().size = {3.0f, 3.0f, 3.0f};
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = rt.createObject(i == 0 ? "creature" : "ally");
        o.setLayer(kTargetLayer);
        o.transform().setPosition({-40.0f + 40.0f * static_cast<float>(i), 5.0f, 0.0f});
        o.addComponent<CharacterController>();
    }
    std::vector<CharacterController*> enemies;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = rt.createObject("shark");
        o.setLayer(kEnemyLayer);
        o.transform().setPosition(
            {random.range(-200.0f, 200.0f), 5.0f, random.range(-200.0f, 200.0f)});
        enemies.push_back(&o.addComponent<CharacterController>());
    }
    std::vector<Collider*> found;
    found.reserve(16);
    std::size_t total = 0;
    std::chrono::nanoseconds searching{0};
    auto frame = [&] {
        total = 0;
        for (CharacterController* e : enemies) {
            Transform& t = e->transform();
            if (moving) {
                e->move(t.forward() * 0.05f);
                t.rotate({0.0f, 1.0f, 0.0f});
            }
            const auto start = std::chrono::steady_clock::now();
            total += static_cast<std::size_t>(
                world.overlapSphere(t.position(), 118.0f, found, 1 << kTargetLayer));
            searching += std::chrono::steady_clock::now() - start;
        }
    };
    for (int i = 0; i < 3; ++i) frame();
    searching = {};
    long before = gAllocations.load();
    for (auto _ : state) frame();
    reportAllocations(state, before);
    state.counters["found_per_query"] = static_cast<double>(total) / count;
    // The searches alone, without the moves between them (clock reads included).
    state.counters["search_ms_per_frame"] =
        std::chrono::duration<double, std::milli>(searching).count() /
        static_cast<double>(state.iterations());
    state.counters["us_per_enemy"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TargetSearchByLayer)
    ->ArgsProduct({{250, 500, 1000}, {0, 1}})
    ->ArgNames({"enemies", "moving"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dw
