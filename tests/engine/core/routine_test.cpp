/*
 * Checks coroutines and timers that belong to a component and are driven by stepping a Runtime.
 * Starting a routine runs its body up to the first wait; later steps resume it when its time,
 * frame, fixed step or condition comes. The fixture owns one runtime and one component whose
 * routines leave their traces in a log and a tick count, so a test starts something, steps a known
 * number of frames and reads the traces. Waits count game time, which the time scale can halt.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"

namespace dw {
namespace {

struct Owner : Component {
    std::vector<std::string> log;
    int ticks = 0;

    Routine waitThenMark(float seconds) {
        log.push_back("begin");
        co_await waitSeconds(seconds);
        log.push_back("end");
    }
    // Counts before it waits, so the start itself gives the first tick and n further frames bring
    // the count to n + 1.
    Routine everyFrame() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine child() {
        co_await waitSeconds(0.125f);
        log.push_back("child");
    }
    Routine parent() {
        co_await child();
        log.push_back("parent");
    }
    // Logs only after a wait, so the log holds one entry for each fixed step and none for the
    // start.
    Routine fixedSteps() {
        for (;;) {
            co_await nextFixedStep();
            log.push_back("fixed@" + std::to_string(time().deltaTime()));
        }
    }
};

class Routines : public testing::Test {
protected:
    Routines() : owner(rt.createObject("O").addComponent<Owner>()) {}
    // 1/32 s frames: exact in binary, so waits land on known frames.
    void frames(int n, float dt = 1.0f / 32.0f) {
        for (int i = 0; i < n; ++i) rt.step(dt);
    }
    // Must stay declared before owner: members are built in declaration order, and the constructor
    // makes owner out of rt.
    Runtime rt;
    Owner& owner;
};

TEST_F(Routines, RunToFirstWaitAtOnceThenWaitGameTime) {
    owner.startRoutine(owner.waitThenMark(0.125f), "w");
    EXPECT_EQ(owner.log, std::vector<std::string>{"begin"});
    EXPECT_TRUE(owner.isRoutineRunning("w"));
    // Three frames make 0.09375 s, short of the 0.125 s wait; the fourth reaches it exactly.
    frames(3);
    EXPECT_EQ(owner.log.size(), 1u);
    frames(1);  // 0.125 s
    EXPECT_EQ(owner.log.back(), "end");
    EXPECT_FALSE(owner.isRoutineRunning("w"));
}

TEST_F(Routines, WaitsHaltWhileTimeScaleIsZero) {
    owner.startRoutine(owner.waitThenMark(0.125f));
    rt.time().setTimeScale(0);
    frames(100);
    EXPECT_EQ(owner.log.size(), 1u);
    rt.time().setTimeScale(1);
    // The hundred halted frames counted for nothing, so the whole wait of four frames is still to
    // come.
    frames(3);
    EXPECT_EQ(owner.log.size(), 1u);
    frames(1);
    EXPECT_EQ(owner.log.back(), "end");
}

TEST_F(Routines, ZeroWaitResumesNextFrameNotTheSame) {
    owner.startRoutine(owner.waitThenMark(0.0f));
    EXPECT_EQ(owner.log.size(), 1u);
    frames(1);
    EXPECT_EQ(owner.log.back(), "end");
}

TEST_F(Routines, RunOnWhileDisabledEndWhenDeactivatedOrDestroyed) {
    owner.startRoutine(owner.everyFrame(), "tick");
    owner.setEnabled(false);
    frames(3);
    // One tick at the start and one for each of three frames: disabling the component does not
    // stop its routine.
    EXPECT_EQ(owner.ticks, 4);
    owner.object().setActive(false);
    EXPECT_FALSE(owner.isRoutineRunning("tick"));
    owner.object().setActive(true);
    frames(3);
    EXPECT_EQ(owner.ticks, 4);  // not resumed: a routine ends with its object's activity

    // The component is still disabled here, yet the start is accepted because its object is active
    // again.
    RoutineHandle h = owner.startRoutine(owner.everyFrame());
    EXPECT_TRUE(h.running());
    rt.destroy(owner.object());
    frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(rt.routines().liveCount(), 0u);
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
    owner.object().setActive(false);
    RoutineHandle h = owner.startRoutine(owner.everyFrame());
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, StopByNameAndByHandle) {
    owner.startRoutine(owner.everyFrame(), "a");
    RoutineHandle b = owner.startRoutine(owner.everyFrame(), "b");
    owner.stopRoutine("a");
    EXPECT_FALSE(owner.isRoutineRunning("a"));
    EXPECT_TRUE(b.running());
    owner.stopRoutine(b);
    EXPECT_FALSE(b.running());
    EXPECT_EQ(rt.routines().liveCount(), 0u);
}

// The child's wait of 0.125 s ends in frame 4, and the parent goes on in that same frame, so both
// entries appear together.
TEST_F(Routines, AwaitingAChildRunsItInside) {
    owner.startRoutine(owner.parent());
    frames(3);
    EXPECT_TRUE(owner.log.empty());
    frames(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Routines, FixedStepRoutinesSeeTheFixedDelta) {
    owner.startRoutine(owner.fixedSteps());
    // A frame of 0.05 s holds two steps of 0.02 s and leaves 0.01 s over.
    frames(1, 0.05f);  // two fixed steps of 0.02
    ASSERT_EQ(owner.log.size(), 2u);
    EXPECT_EQ(owner.log[0], "fixed@" + std::to_string(0.02f));
}

// Frame 1 resumes the routine, which deactivates its own object and still reaches the first
// increment. The later frames must not resume it, or after would be 2.
TEST_F(Routines, SelfStoppingRoutineIsSafe) {
    struct Stopper : Component {
        int after = 0;
        Routine run() {
            co_await nextFrame();
            object().setActive(false);  // ends this very routine
            ++after;                    // runs: it ends at its next wait
            co_await nextFrame();
            ++after;
        }
    };
    Stopper& s = rt.createObject("S").addComponent<Stopper>();
    s.startRoutine(s.run());
    frames(3);
    EXPECT_EQ(s.after, 1);
}

TEST_F(Routines, TimersFollowGameTimeAndCancel) {
    int once = 0, repeat = 0;
    owner.invoke([&] { ++once; }, 0.125f, "once");
    owner.invokeRepeating([&] { ++repeat; }, 0.0f, 0.125f, "rep");
    EXPECT_TRUE(owner.isInvoking("once"));
    // The single timer is due at 0.125 s, which is frame 4. The repeating one fires in frames 1
    // and 5, so it shows one call here and two after eight frames.
    frames(4);  // the repeating one fires in frame 1 (no delay: next frame), then every 0.125 s
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 1);
    frames(4);
    EXPECT_EQ(repeat, 2);
    rt.time().setTimeScale(0);
    frames(40);
    EXPECT_EQ(repeat, 2);
    rt.time().setTimeScale(1);
    // The third call was due in frame 9. The 40 halted frames do not bring it nearer, and
    // cancelling before game time moves again drops it.
    owner.cancelInvoke("rep");
    frames(20);
    EXPECT_EQ(repeat, 2);
    EXPECT_FALSE(owner.isInvoking("once"));
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    struct W : Component {
        // A local struct cannot use the test's local variables directly, so the flag comes in
        // through a pointer. It has to be set before the routine starts, since the condition
        // dereferences it.
        bool* flag = nullptr;
        bool done = false;
        Routine run() {
            co_await waitUntil([this] { return *flag; });
            done = true;
        }
    };
    W& w = rt.createObject("W").addComponent<W>();
    w.flag = &flag;
    w.startRoutine(w.run());
    frames(3);
    EXPECT_FALSE(w.done);
    flag = true;
    frames(1);
    EXPECT_TRUE(w.done);
}

TEST_F(Routines, ManyWaitingRoutinesCostNothingUntilDue) {
    for (int i = 0; i < 1000; ++i)
        owner.startRoutine(owner.waitThenMark(1.0f + 0.001f * static_cast<float>(i)));
    // The waits run from 1.0 s to 1.999 s. After 31 frames only 0.96875 s have passed, so the log
    // holds just the 1000 begins; after 64 frames 2.0 s have passed and the last wait is over.
    frames(31);
    EXPECT_EQ(owner.log.size(), 1000u);
    frames(33);
    EXPECT_EQ(owner.log.size(), 2000u);
    EXPECT_EQ(rt.routines().liveCount(), 0u);
}

}  // namespace
}  // namespace dw
