// The animation phase for a sea full of creatures: each has a swim cycle on eight body parts
// (Smooth Euler and position keys), a bite on a higher layer queued now and then, and a
// cross-fade between two swim speeds; a second set is driven by state-machine animators.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace {

using namespace dw;

// One body and seven parts. swimClip makes this many tracks and makeCreature this many objects
// below the root, so both must keep counting from it or tracks lose their objects.
constexpr int kParts = 8;
constexpr float kDt = 1.0f / 60.0f;

// Paths start below the creature's root, since that is where the player component sits: 0 gives
// "Body", 3 gives "Body/Part3". They have to match the hierarchy makeCreature builds.
std::string partPath(int i) {
    return i == 0 ? std::string("Body") : "Body/Part" + std::to_string(i);
}

// Nine keys cut the clip into eight equal steps, 0.15 s apart for a length of 1.2. Even keys swing
// one way and odd keys the other; the first and last are both even, so the loop closes without a
// jump. The swing grows along the body, from 1.875 for part 0 to 15 for part 7.
std::shared_ptr<AnimationClip> swimClip(std::string name, float length) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, WrapMode::Loop);
    for (int i = 0; i < kParts; ++i) {
        TransformTrack& t = clip->track(partPath(i));
        t.setInterpolation(Interpolation::Smooth);
        for (int k = 0; k <= 8; ++k) {
            float time = length * static_cast<float>(k) / 8.0f;
            float swing = (k % 2 ? 15.0f : -15.0f) * static_cast<float>(i + 1) / kParts;
            t.addEulerKey(time, {0, swing, 0});
            t.addPositionKey(time, {0, 0.05f * swing / 15.0f, static_cast<float>(i) * 0.3f});
        }
    }
    return clip;
}

// Keys only two of the eight parts. Part1's last scale key is at 0.2, so the second half of the
// clip samples past the end of that track.
std::shared_ptr<AnimationClip> biteClip() {
    auto clip = std::make_shared<AnimationClip>("bite", 0.4f, WrapMode::Once);
    clip->track("Body")
        .addEulerKey(0.0f, {0, 0, 0})
        .addEulerKey(0.2f, {30, 0, 0})
        .addEulerKey(0.4f, {0, 0, 0});
    clip->track("Body/Part1").addScaleKey(0.0f, {1, 1, 1}).addScaleKey(0.2f, {1.2f, 1.2f, 1.2f});
    return clip;
}

SceneObject& makeCreature(Runtime& rt, int index) {
    SceneObject& root = rt.createObject("Creature" + std::to_string(index));
    SceneObject& body = rt.createObject("Body", &root.transform());
    for (int i = 1; i < kParts; ++i) rt.createObject("Part" + std::to_string(i), &body.transform());
    return root;
}

// The three clips are shared by all creatures, so memory for keys does not grow with the count;
// only the components do.
void BM_AnimationPhase(benchmark::State& state) {
    Runtime rt;
    auto slow = swimClip("swim", 1.2f);
    auto fast = swimClip("dash", 0.6f);
    auto bite = biteClip();
    std::vector<Animation*> players;
    for (int c = 0; c < state.range(0); ++c) {
        auto& anim = makeCreature(rt, c).addComponent<Animation>();
        anim.addClip(slow);
        anim.addClip(fast);
        anim.addClip(bite);
        // Swim and dash stay together on the default layer, where they cross-fade with each other,
        // while the bite plays apart from them.
        anim.state("bite").layer = 15;
        anim.play("swim");
        players.push_back(&anim);
    }
    auto& system = rt.service<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t c = 0; c < players.size(); ++c) {
            // The creature's index shifts its clock, so starts are spread over the frames: of 400
            // creatures, four or five cross-fade in any one frame. A creature fades to "swim" at f
            // = 0, "dash" at 90 and "swim" at 180. A bite comes every 45 frames, 0.75 s, which
            // leaves its 0.4 s time to end. These calls are inside the timed loop and count.
            int f = frame + static_cast<int>(c);
            if (f % 90 == 0) players[c]->crossFade((f / 90) % 2 ? "dash" : "swim");
            if (f % 45 == 0) players[c]->playQueued("bite", QueueMode::PlayNow);
        }
        // The system is advanced directly instead of stepping the whole runtime, so other phases
        // stay out of the figure.
        system.advance(kDt);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The rate is creatures times iterations over time, and the inversion turns it into time per
    // creature: 100 creatures in a 200 us frame give 2 us.
    state.counters["us_per_creature"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AnimationPhase)->Arg(1)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_AnimatorPhase(benchmark::State& state) {
    Runtime rt;
    auto idle = swimClip("idle", 2.0f);
    auto run = swimClip("run", 0.8f);
    std::vector<Animator*> animators;
    for (int c = 0; c < state.range(0); ++c) {
        auto& a = makeCreature(rt, c).addComponent<Animator>();
        a.addState("Idle", idle);
        a.addState("Run", run);
        a.addParameter("run");
        a.addTransition(
            {.from = "Idle", .to = "Run", .conditions = {{"run", true}}, .duration = 0.25f});
        a.addTransition(
            {.from = "Run", .to = "Idle", .conditions = {{"run", false}}, .duration = 0.25f});
        animators.push_back(&a);
    }
    auto& system = rt.service<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t c = 0; c < animators.size(); ++c) {
            // Shifted by index as above. The flag is set false at f = 0, true at 60 and false at
            // 120; a 0.25 s transition takes 15 frames, so a switching creature blends for about a
            // quarter of the time.
            int f = frame + static_cast<int>(c);
            if (f % 60 == 0) animators[c]->setBool("run", (f / 60) % 2 != 0);
        }
        system.advance(kDt);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorPhase)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SampleSmoothEulerTrack(benchmark::State& state) {
    auto clip = swimClip("swim", 1.2f);
    // The track belongs to the clip, which must stay alive for the whole loop.
    const TransformTrack& t = clip->tracks().front();
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.sampleRotation(time));
        // The step does not divide the 0.15 s between keys, so samples land at varying places
        // within the segments, about 88 to a lap.
        time += 0.0137f;
        if (time > 1.2f) time -= 1.2f;
    }
}
BENCHMARK(BM_SampleSmoothEulerTrack);

}  // namespace
