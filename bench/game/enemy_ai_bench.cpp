// The enemies' cost per frame, against three budgets:
// - BM_EnemyAIFrame: one whole frame of N hurt sharks (from their template) chasing the creature:
//   their AI's target search, state step, move and turn, and their clips. BM_EnemyTargetSearch is
//   the search alone over the same world, so the AI's own frame is the difference: at most 3 µs
//   per enemy beside its search.
// - BM_Mission12Frame: one headless frame of mission 12 from the shipped content, with every enemy
//   awake and hunting the creature (which shrugs the bites off, so the fight goes on): at most
//   1 ms and no allocation in steady state, hunting out of reach (fight:0) or fighting (fight:1:
//   blows, pop-ups and sparks made and destroyed all the time).
// "allocs_per_frame" counts every heap allocation in the timed loop (bench/support).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "MissionGame.h"
#include "bench/support/AllocationCounter.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/StatusC.h"
#include "game/common/Layers.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/AIsetC.h"
#include "game/world/PatrollingAiC.h"
#include "game/world/idleinocent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void reportPerFrame(benchmark::State& state, long long allocationsBefore, int enemies) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(dw::bench::allocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    if (enemies > 0) {
        state.counters["us_per_enemy"] = benchmark::Counter(
            static_cast<double>(enemies),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

/// The creature at the origin and N hurt sharks around it, 60 to 98 units away on open water
/// (within their lost sight of 100), all chasing it. Every 300 frames (outside the timing) they
/// are put back, so they keep chasing rather than biting. A thousand of them close in shoulder to
/// shoulder, and each move then slides along its neighbours.
struct Hunt {
    explicit Hunt(int count) {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
        rt.service<dw::Input>();
        library = dw::ContentLibrary::open(DW_CONTENT_DIR);
        dw::SceneObject& creature = rt.createObject("Player");
        creature.setTag("Player");
        creature.setLayer(layers::kHunted);
        creature.addComponent<dw::CharacterController>().center = {0.0f, 1.0f, 0.0f};
        dw::TemplateRef shark = library->findTemplate("Shark");
        dw::Random random(5);
        for (int i = 0; i < count; ++i) {
            const float a = random.range(0.0f, 6.2831853f);
            const float r = random.range(60.0f, 98.0f);
            dw::SceneObject* o =
                rt.instantiate(shark, {r * std::cos(a), 1.0f, r * std::sin(a)}, {});
            // The brain switch would put far sharks to sleep: here every brain runs.
            o->getComponent<idleinocent>()->setEnabled(false);
            o->getComponent<StatusC>()->health -= 1;  // hurt: it searches as far as it can see
            starts.push_back(o->transform().position());
            sharks.push_back(o);
        }
        for (int i = 0; i < 3; ++i) rt.step(kFrame);
    }
    void putBack() {
        for (std::size_t i = 0; i < sharks.size(); ++i)
            sharks[i]->transform().setPosition(starts[i]);
        rt.step(kFrame);
    }

    dw::Runtime rt;
    std::shared_ptr<dw::ContentLibrary> library;
    std::vector<dw::SceneObject*> sharks;
    std::vector<dw::Vec3> starts;
};

void BM_EnemyAIFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Hunt hunt(count);
    const long long before = dw::bench::allocationCount();
    int frames = 0;
    for (auto _ : state) {
        hunt.rt.step(kFrame);
        if (++frames % 300 == 0) {
            state.PauseTiming();
            hunt.putBack();
            state.ResumeTiming();
        }
    }
    reportPerFrame(state, before, count);
    int chasing = 0;
    for (dw::SceneObject* s : hunt.sharks)
        chasing += s->getComponent<AIsetC>()->followState == AIsetC::AIState::Moving ? 1 : 0;
    state.counters["chasing"] = chasing;
}
BENCHMARK(BM_EnemyAIFrame)->Arg(250)->Arg(1000)->ArgName("enemies")->Unit(benchmark::kMillisecond);

void BM_EnemyTargetSearch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Hunt hunt(count);
    dw::PhysicsWorld& physics = hunt.rt.service<dw::PhysicsWorld>();
    std::vector<dw::Collider*> found;
    const long long before = dw::bench::allocationCount();
    for (auto _ : state) {
        for (dw::SceneObject* s : hunt.sharks)
            physics.overlapSphere(s->transform().position(), 118.0f, found, 1 << layers::kHunted);
    }
    reportPerFrame(state, before, count);
}
BENCHMARK(BM_EnemyTargetSearch)
    ->Arg(250)
    ->Arg(1000)
    ->ArgName("enemies")
    ->Unit(benchmark::kMillisecond);

/// Mission 12 from the shipped content, as the game loads it, every enemy of it awake: each is
/// hurt (so it knows the creature from anywhere) and bitten once towards it (so the passive
/// ones, which never turn to chase, set off its way).
struct Mission12 {
    Mission12() {
        auto library = dw::bench::setUpGameAtMission12(rt);
        rt.loadSceneNow(rt.scenes().indexOf("mission"));
        rt.step(kFrame);  // the mission starts and the spawner makes the creature
        creature = rt.findWithTag("Player");
        // The creature shrugs every bite off, so the fight never ends.
        if (creature) creature->getComponent<StatusC>()->dodge = true;
        // Every brain on for good: the switches would put the far ones to sleep (and the first
        // frame already did).
        for (idleinocent* s : rt.findObjectsOfType<idleinocent>()) s->setEnabled(false);
        for (PatrollingAiC* p : rt.findObjectsOfType<PatrollingAiC>()) p->setEnabled(true);
        for (AIsetC* ai : rt.findObjectsOfType<AIsetC>()) {
            ai->setEnabled(true);
            if (auto* status = ai->getComponent<StatusC>()) status->health -= 1;
            ai->Flinch({0.0f, 0.0f, 0.0f});
            ++enemies;
        }
    }
    /// Runs `frames` frames; with `aloof`, the creature hangs high over the sea, out of every
    /// enemy's reach, so they hunt it without ever striking.
    void run(int frames, bool aloof) {
        for (int i = 0; i < frames; ++i) {
            if (aloof && creature) creature->transform().setPosition(kAloof);
            rt.step(kFrame);
        }
    }

    static constexpr dw::Vec3 kAloof{0.0f, 12.0f, -10.0f};
    dw::Runtime rt;
    dw::SceneObject* creature = nullptr;
    int enemies = 0;
};

// range(0): 1 the enemies reach the creature and bite it, 0 they hunt it out of reach.
void BM_Mission12Frame(benchmark::State& state) {
    const bool fight = state.range(0) != 0;
    Mission12 mission;
    // Steady state: thirty seconds of play first, in which every enemy closes in and strikes (or
    // gives up reaching), and every list, routine frame and pooled block reaches the most the
    // fight needs at once. What the loop then counts is a stream, not first-use growth.
    mission.run(1800, !fight);
    const long long before = dw::bench::allocationCount();
    for (auto _ : state) mission.run(1, !fight);
    reportPerFrame(state, before, 0);
    int hunting = 0;
    int striking = 0;
    for (AIsetC* ai : mission.rt.findObjectsOfType<AIsetC>()) {
        hunting += ai->followState != AIsetC::AIState::Idle ? 1 : 0;
        striking += ai->followState == AIsetC::AIState::Pausing ? 1 : 0;
    }
    state.counters["enemies"] = mission.enemies;
    state.counters["hunting"] = hunting;
    state.counters["striking"] = striking;
    state.counters["time_scale"] = mission.rt.time().timeScale();
    // Steady: the scene holds as many objects at the end as it settled at.
    state.counters["objects"] = static_cast<double>(mission.rt.objects().size());
}
BENCHMARK(BM_Mission12Frame)->Arg(1)->Arg(0)->ArgName("fight")->Unit(benchmark::kMicrosecond);

}  // namespace
