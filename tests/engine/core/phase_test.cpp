#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace dw {
namespace {

TEST(Phases, AHandlerAddedDuringAPhaseBeforeTheRunningOneWaitsForTheNextRun) {
    Runtime rt;
    std::vector<std::string> calls;
    int late = 0;
    rt.addPhaseHandler(Phase::Animate, 20, [&] { calls.push_back("b"); });
    rt.addPhaseHandler(Phase::Animate, 10, [&] {
        calls.push_back("a");
        if (late == 0)
            late = rt.addPhaseHandler(Phase::Animate, 0, [&] { calls.push_back("early"); });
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
    bool added = false;
    rt.addPhaseHandler(Phase::Input, 50, [&] {
        calls.push_back("route");
        if (!added) {
            added = true;
            rt.addPhaseHandler(Phase::Input, 100, [&] { calls.push_back("settle"); });
        }
    });
    rt.step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"route", "settle"}));
}

TEST(Phases, AHandlerMayRemoveItselfAndOthers) {
    Runtime rt;
    std::vector<std::string> calls;
    int second = 0;
    int first = 0;
    first = rt.addPhaseHandler(Phase::Render, 0, [&] {
        calls.push_back("first");
        rt.removePhaseHandler(first);
        rt.removePhaseHandler(second);
    });
    second = rt.addPhaseHandler(Phase::Render, 1, [&] { calls.push_back("second"); });
    rt.step(0.016f);
    rt.step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace dw
