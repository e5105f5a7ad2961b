#pragma once
// RoutineScheduler: keeps the routines of one runtime and resumes them when their wait is over.
// Timed waits sit in a heap, so routines that wait cost nothing per frame until they are due.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace dw {

class Time;

enum class RoutineWait : std::uint8_t { None, Seconds, Realtime, Frame, Fixed, Until, External };

struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost coroutine to resume
    std::function<bool()> until;
    std::int64_t sinceFrame = 0;
    std::uint32_t generation = 1;
    RoutineWait wait = RoutineWait::None;
    bool alive = false;
    bool running = false;
    bool killRequested = false;
    RoutineState* prevOwned = nullptr;
    RoutineState* nextOwned = nullptr;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine, std::string name);
    void stop(RoutineHandle handle);
    void stopNamed(Component& owner, std::string_view name);
    /// Stops the owner's routines, or only those whose name `which` accepts.
    void stopAll(Component& owner, const std::function<bool(std::string_view)>& which = {});
    [[nodiscard]] bool isRunning(const Component& owner, std::string_view name) const;
    [[nodiscard]] bool isRunning(RoutineHandle handle) const;

    /// Frame phase: due timed waits, frame waits and conditions.
    void resumeFrame();
    /// Fixed step: routines waiting for the next fixed step.
    void resumeFixed();

    [[nodiscard]] std::size_t liveCount() const noexcept { return live_; }

    // Called by the awaiters of Routine.h.
    static RoutineState* current() noexcept;
    void waitSeconds(RoutineState& s, std::coroutine_handle<> h, float seconds, bool realtime);
    void waitFrame(RoutineState& s, std::coroutine_handle<> h);
    void waitFixed(RoutineState& s, std::coroutine_handle<> h);
    void waitUntil(RoutineState& s, std::coroutine_handle<> h, std::function<bool()> condition);
    RoutineWaker waitExternal(RoutineState& s, std::coroutine_handle<> h);
    void wakeExternal(RoutineState* s, std::uint32_t generation);

private:
    struct Ticket {
        RoutineState* state;
        std::uint32_t generation;
    };
    struct TimedTicket {
        double wake;
        std::int64_t order;  // keeps equal wake times in the order they were set
        RoutineState* state;
        std::uint32_t generation;
    };

    RoutineState& allocate();
    void resume(RoutineState& s);
    void kill(RoutineState& s);
    void release(RoutineState& s);
    static bool valid(const Ticket& t) noexcept {
        return t.state->alive && t.state->generation == t.generation;
    }
    void pushTimed(std::vector<TimedTicket>& heap, TimedTicket t);
    void resumeDue(std::vector<TimedTicket>& heap, double now);

    const Time& time_;
    std::vector<std::unique_ptr<RoutineState>> pool_;
    std::vector<RoutineState*> free_;
    std::vector<TimedTicket> timed_;
    std::vector<TimedTicket> realtime_;
    std::vector<Ticket> frame_;
    std::vector<Ticket> frameSwap_;
    std::vector<Ticket> fixed_;
    std::vector<Ticket> fixedSwap_;
    std::vector<Ticket> until_;
    std::vector<Ticket> untilSwap_;
    std::int64_t order_ = 0;
    std::size_t live_ = 0;
};

}  // namespace dw
