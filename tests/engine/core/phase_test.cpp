/*
 * Checks the order and lifetime of handlers that a Runtime calls on each step. A handler is
 * registered under a phase and a number, lower numbers running first, and lives as long as the
 * PhaseHandle returned for it. The tests change the set of handlers while a step is running, then
 * read a list or sum of calls to see which ones ran.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"

namespace dw {
namespace {

TEST(Phases, AHandlerAddedDuringAPhaseBeforeTheRunningOneWaitsForTheNextRun) {
    Runtime rt;
    std::vector<std::string> calls;
    PhaseHandle late;
    PhaseHandle b = rt.addPhaseHandler({Phase::Animate, 20}, [&] { calls.push_back("b"); });
    // Registered after b but numbered 10 against 20, so it runs first. The handler it adds at 0
    // belongs before the point this phase has reached and has to wait a step. The check on late
    // keeps the second step from adding another.
    PhaseHandle a = rt.addPhaseHandler({Phase::Animate, 10}, [&] {
        calls.push_back("a");
        if (!late)
            late = rt.addPhaseHandler({Phase::Animate, 0}, [&] { calls.push_back("early"); });
    });
    rt.step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // nothing ran twice
    calls.clear();
    rt.step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "a", "b"}));
}

TEST(Phases, AHandlerAddedDuringAPhaseAfterTheRunningOneRunsInIt) {
    // A service made on first use inside a phase handler joins that very phase.
    Runtime rt;
    std::vector<std::string> calls;
    PhaseHandle settle;
    PhaseHandle route = rt.addPhaseHandler(phase::kPointerRouting, [&] {
        calls.push_back("route");
        if (!settle)
            settle = rt.addPhaseHandler(phase::kInputSettle, [&] { calls.push_back("settle"); });
    });
    rt.step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"route", "settle"}));
}

TEST(Phases, AHandlerMayRemoveItselfAndOthers) {
    Runtime rt;
    std::vector<std::string> calls;
    PhaseHandle second;
    // The lambda may name first inside its own initializer because it runs only in step, when the
    // handle has been assigned. It goes on using its captures after first.reset(), so the running
    // handler has to survive its own removal.
    PhaseHandle first = rt.addPhaseHandler({Phase::Render, 0}, [&] {
        calls.push_back("first");
        first.reset();
        second.reset();
    });
    second = rt.addPhaseHandler({Phase::Render, 1}, [&] { calls.push_back("second"); });
    rt.step(0.016f);
    rt.step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(Phases, AHandlerEndsWithItsHandle) {
    Runtime rt;
    int calls = 0;
    {
        PhaseHandle h = rt.addPhaseHandler(phase::kAnimation, [&] { ++calls; });
        rt.step(0.016f);
    }
    rt.step(0.016f);
    EXPECT_EQ(calls, 1);

    // A moved handle owns the handler; assigning another removes the one it held.
    PhaseHandle kept = rt.addPhaseHandler(phase::kAnimation, [&] { calls += 10; });
    PhaseHandle moved = std::move(kept);
    EXPECT_FALSE(kept);
    rt.step(0.016f);
    EXPECT_EQ(calls, 11);
    // The assignment drops the +10 handler, so the next step adds only 100 to 11. Were the old one
    // still registered, the sum would be 121.
    moved = rt.addPhaseHandler(phase::kAnimation, [&] { calls += 100; });
    rt.step(0.016f);
    EXPECT_EQ(calls, 111);
}

TEST(Phases, AHandleThatOutlivesItsRuntimeEndsQuietly) {
    // Declared outside the block so that it is still alive when the runtime is destroyed.
    PhaseHandle h;
    {
        auto rt = std::make_unique<Runtime>();
        h = rt->addPhaseHandler(phase::kAnimation, [] {});
    }
    h.reset();  // the runtime is gone: nothing to remove, nothing touched
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace dw
