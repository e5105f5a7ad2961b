// The full mission's budget: one headless frame of mission 12 from the shipped content, as the
// game loads it, with every group active, every enemy awake and a fight going on, against 1 ms of
// CPU and no allocation in steady state (a phone core is about a quarter of this machine's, so
// 1 ms here is the phone's 4 ms).
//
// - BM_MissionFrame: the creature bites with the combo button held and is bitten back, the enemy
//   next to it taking blows (their pop-ups, sparks and flashes); every enemy else hunts it from
//   afar, the ships sail, the prey wanders. Every 120 frames, outside the timing, the creature is
//   carried to the next enemy and every character's health is restored, so nobody dies, the
//   goal is never met and the clock never runs out: the frame stays the fight's frame.
// - BM_MissionSceneLoad: loading the mission scene and running its first frame, the first time in
//   a launch (its file read and parsed) and again (at most 100 ms).
// - BM_StartToMenu: the headless game's start to the end of its first frame of the main menu:
//   the content folder opened, the scene list installed, the menu loaded and stepped once (the
//   window's own start comes on top; scripts/budget measures the whole program).
// "allocs_per_frame" counts every heap allocation in the timed loop (bench/support): in steady
// state, after the warm-up below, the budget is 0.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "MissionGame.h"
#include "bench/support/AllocationCounter.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/combat/StatusC.h"
#include "game/common/InputNames.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/AIsetC.h"
#include "game/mission/gameplay.h"
#include "game/world/PatrollingAiC.h"
#include "game/world/idleinocent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerEnemy = 120;

/// The game as the headless executable sets it up, before its first scene.
struct Game {
    Game() { library = dw::bench::setUpGameAtMission12(rt); }
    ~Game() { StaticsReset::resetAll(); }

    dw::Runtime rt;
    std::shared_ptr<dw::ContentLibrary> library;
};

/// Mission 12 in a fight that never ends.
struct MissionFight : Game {
    MissionFight() {
        rt.loadSceneNow(rt.scenes().indexOf("mission"));
        rt.step(kFrame);  // the mission starts and the spawner makes the creature
        creature = rt.findWithTag("Player");
        controller = rt.findObjectOfType<gameplay>();
        // Every brain on for good: the switches would put the far ones to sleep. Each enemy is
        // hurt, so it knows the creature from anywhere, and bitten once towards it, so the passive
        // ones set off its way too.
        for (idleinocent* s : rt.findObjectsOfType<idleinocent>()) s->setEnabled(false);
        for (PatrollingAiC* p : rt.findObjectsOfType<PatrollingAiC>()) p->setEnabled(true);
        for (AIsetC* ai : rt.findObjectsOfType<AIsetC>()) {
            ai->setEnabled(true);
            if (auto* status = ai->getComponent<StatusC>()) status->health -= 1;
            ai->Flinch({0.0f, 0.0f, 0.0f});
            enemies.emplace_back(&ai->object());
        }
        for (StatusC* s : rt.findObjectsOfType<StatusC>()) characters.emplace_back(s);
        rt.service<dw::Input>().setButton(inputnames::kFire2, dw::InputSource::Script, true);
        next();
    }

    /// Restores everyone, keeps the goal unmet and the clock full, and carries the creature next
    /// to the next enemy.
    void next() {
        for (const dw::Ref<StatusC>& s : characters) {
            if (!s) continue;  // died of a blow within a frame and went
            s->dead = false;
            s->restoreFullHealth();
        }
        gameplay::shark = gameplay::fish = gameplay::dolphin = gameplay::ship = 0;
        gameplay::human = gameplay::mermaid = gameplay::diamond = 0;
        if (controller) {
            for (float& t : controller->totalTime) t = 600.0f;
        }
        for (std::size_t tries = 0; creature && tries < enemies.size(); ++tries) {
            const dw::Ref<dw::SceneObject>& enemy = enemies[nextEnemy++ % enemies.size()];
            if (!enemy) continue;
            creature->transform().setPosition(enemy->transform().position() +
                                              dw::Vec3{1.5f, 0.0f, 0.0f});
            break;
        }
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            rt.step(kFrame);
            if (++frame % kFramesPerEnemy == 0) next();
        }
    }

    dw::Ref<dw::SceneObject> creature;
    dw::Ref<gameplay> controller;
    std::vector<dw::Ref<dw::SceneObject>> enemies;
    std::vector<dw::Ref<StatusC>> characters;
    std::size_t nextEnemy = 0;
    long frame = 0;
};

void BM_MissionFrame(benchmark::State& state) {
    MissionFight mission;
    // Steady state: each enemy fought twice over first (44 seconds of play), so every enemy has
    // closed in and struck, and every list, routine frame and pooled block has reached the most
    // the fight needs at once. What the loop then counts is a stream, not first-use growth.
    mission.frames(kFramesPerEnemy * 2 * static_cast<int>(mission.enemies.size()));
    const long long before = dw::bench::allocationCount();
    for (auto _ : state) {
        mission.rt.step(kFrame);
        if (++mission.frame % kFramesPerEnemy == 0) {
            state.PauseTiming();
            mission.next();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(dw::bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
    int hunting = 0;
    for (const dw::Ref<dw::SceneObject>& e : mission.enemies) {
        const AIsetC* ai = e ? e->getComponent<AIsetC>() : nullptr;
        hunting += ai && ai->followState != AIsetC::AIState::Idle ? 1 : 0;
    }
    state.counters["enemies"] = static_cast<double>(mission.enemies.size());
    state.counters["hunting"] = hunting;
    state.counters["time_scale"] = mission.rt.time().timeScale();
    // Steady: the scene holds as many objects at the end as it settled at.
    state.counters["objects"] = static_cast<double>(mission.rt.objects().size());
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

// range(0): 1 a fresh content library each time (the file read and parsed, as the first load of
// a launch), 0 the same library again (as the success window's button loads it).
void BM_MissionSceneLoad(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Game game;
    const int mission = game.rt.scenes().indexOf("mission");
    for (auto _ : state) {
        if (cold) {
            game.library = dw::ContentLibrary::open(DW_CONTENT_DIR);
            game.library->installSceneList(game.rt);
        }
        game.rt.loadSceneNow(mission);
        game.rt.step(kFrame);  // its objects' start, in the first frame
    }
}
BENCHMARK(BM_MissionSceneLoad)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);

void BM_StartToMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<Game>();
        game->rt.loadSceneNow(0);
        game->rt.step(kFrame);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond);

}  // namespace
