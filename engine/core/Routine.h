#pragma once
// Routines: resumable C++20 coroutines that wait in game time.
//
//   dw::Routine successwait() { co_await dw::waitSeconds(3); ... }
//   startRoutine(successwait(), "successwait");
//
// A routine is owned by the component that starts it and runs up to its first wait at once.
// Awaiting another Routine runs it inside the awaiting one. Waits: waitSeconds (game time,
// halts while the time scale is 0), waitSecondsRealtime, nextFrame, nextFixedStep, waitUntil.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/BlockPool.h"

namespace dw {

class Component;
class RoutineScheduler;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from the pool: a routine started at every attack reuses the last one's.
        static void* operator new(std::size_t size) { return BlockPool::shared().allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::shared().deallocate(frame, size);
        }
    };

    Routine() = default;
    explicit Routine(Handle h) noexcept : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from inside another runs it as a child.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(h_); }
    Handle release() noexcept {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

/// Names one started routine; reads as not running once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    [[nodiscard]] bool running() const noexcept;

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineState* s, std::uint32_t g) : state_(s), generation_(g) {}
    RoutineState* state_ = nullptr;
    std::uint32_t generation_ = 0;
};

/// For engine modules: wakes a routine suspended on an outside event (main thread only).
class RoutineWaker {
public:
    RoutineWaker() = default;
    /// Resumes the routine now if it is still waiting; does nothing otherwise.
    void wake() const;
    [[nodiscard]] bool pending() const noexcept;

private:
    friend class RoutineScheduler;
    RoutineWaker(RoutineState* s, std::uint32_t g) : state_(s), generation_(g) {}
    RoutineState* state_ = nullptr;
    std::uint32_t generation_ = 0;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    bool await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time; resumes in the frame phase after the time has passed, never in
/// the frame that started the wait.
inline WaitSeconds waitSeconds(float seconds) {
    return {seconds};
}
/// Waits `seconds` of unscaled time (goes on while the time scale is 0).
inline WaitSecondsRealtime waitSecondsRealtime(float seconds) {
    return {seconds};
}
inline NextFrame nextFrame() {
    return {};
}
inline NextFixedStep nextFixedStep() {
    return {};
}
/// Checks `condition` once a frame and resumes when it holds.
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

/// Suspends the routine being resumed and returns the waker that resumes it. Returns an empty
/// waker (and the caller should not suspend) when no routine is running.
RoutineWaker suspendCurrentRoutine(std::coroutine_handle<> h);

}  // namespace dw
