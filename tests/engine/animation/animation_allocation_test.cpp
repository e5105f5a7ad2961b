// The animation phase must not allocate once every clip has played: a hundred creatures a frame
// would otherwise churn the heap. This binary counts every operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TestClips.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

// The replacement pair below is malloc/free on purpose; GCC cannot tell it is the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

namespace {
void* counted(std::size_t size) noexcept {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain form is replaced, so no allocation slips past the count and none is freed by a
// partner it did not come from (the sanitizers check that).
void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace dw {
namespace {

using test::holdClip;
using test::rampClip;

TEST(AnimationAllocation, SteadyStateFramesAllocateNothing) {
    Runtime rt;
    SceneObject& shark = rt.createObject("Shark");
    SceneObject& body = rt.createObject("Body", &shark.transform());
    rt.createObject("Tail", &body.transform());
    rt.createObject("Jaw", &body.transform());
    auto& anim = shark.addComponent<Animation>();
    auto swim = rampClip("swim", "Body/Tail", 1.0f, WrapMode::Loop);
    swim->track("Body")
        .setInterpolation(Interpolation::Smooth)
        .addEulerKey(0.0f, {0, -10, 0})
        .addEulerKey(0.5f, {0, 10, 0})
        .addEulerKey(1.0f, {0, -10, 0});
    anim.addClip(swim);
    anim.addClip(holdClip("turn", "Body/Tail", 2.0f));
    anim.addClip(rampClip("bite", "Body/Jaw", 0.3f));
    anim.state("bite").layer = 15;

    SceneObject& crab = rt.createObject("Crab");
    auto& animator = crab.addComponent<Animator>();
    animator.addState("Idle", holdClip("idle", "", 0.0f));
    animator.addState("Run", rampClip("run", "", 0.5f, WrapMode::Loop));
    animator.addParameter("run");
    animator.addTransition(
        {.from = "Idle", .to = "Run", .conditions = {{"run", true}}, .duration = 0.1f});
    animator.addTransition({.from = "Run", .to = "Idle", .conditions = {{"run", false}}});

    auto& system = rt.service<AnimationSystem>();
    auto frame = [&](int i) {
        // What drivers do: cross-fade while steered, a queued blow now and then, a bool flipped.
        anim.crossFade((i / 20) % 2 ? "turn" : "swim");
        if (i % 10 == 0) anim.playQueued("bite", QueueMode::PlayNow)->speed = 1.5f;
        if (i % 7 == 0) animator.setBool("run", !animator.getBool("run"));
        if (i % 50 == 0) animator.play("Idle");
        system.advance(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i) frame(i);  // every clip, fade and copy has run once

    gCounting = true;
    for (int i = 0; i < 600; ++i) frame(i);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
}  // namespace dw
