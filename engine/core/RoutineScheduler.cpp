/*
 * Runs coroutines that pause in game time. start takes over a routine's frame, links its state
 * into the owner's list and resumes it until it waits; the awaiters find that state through
 * tCurrent and file a ticket in the matching queue, or hand out a waker. resumeFrame and
 * resumeFixed take tickets out and resume the routines that still match. States are pooled and
 * reused, so tickets, handles and wakers carry a generation that release raises, and a mismatch
 * marks them stale.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace dw {
namespace {

thread_local RoutineState* tCurrent = nullptr;

// Reversed on purpose: the standard heap keeps its largest element in front, and this puts the
// earliest wake there. For wakes 2.0 and 5.0, the 5.0 ticket is the later one, so 2.0 comes out
// first; equal wakes go by the lower order.
bool later(const auto& a, const auto& b) {
    return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
}

}  // namespace

// --- Routine -------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Rethrowing inside the handler recovers the exception's type for the log. The coroutine then
    // reaches its final suspend, so a parent awaiting it carries on as after a normal return.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("A routine ended with an error: {}", e.what());
    } catch (...) {
        Log::error("A routine ended with an unknown error");
    }
}

bool RoutineHandle::running() const noexcept {
    return state_ && state_->alive && state_->generation == generation_;
}

bool RoutineWaker::pending() const noexcept {
    return state_ && state_->alive && state_->generation == generation_ &&
           state_->wait == RoutineWait::External;
}

void RoutineWaker::wake() const {
    if (pending()) state_->scheduler->wakeExternal(state_, generation_);
}

// Awaiters: with no routine being resumed there is nothing to suspend, so they go straight on.
bool WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineState* s = RoutineScheduler::current();
    if (!s) return false;
    s->scheduler->waitSeconds(*s, h, seconds, false);
    return true;
}
bool WaitSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    RoutineState* s = RoutineScheduler::current();
    if (!s) return false;
    s->scheduler->waitSeconds(*s, h, seconds, true);
    return true;
}
bool NextFrame::await_suspend(std::coroutine_handle<> h) const {
    RoutineState* s = RoutineScheduler::current();
    if (!s) return false;
    s->scheduler->waitFrame(*s, h);
    return true;
}
bool NextFixedStep::await_suspend(std::coroutine_handle<> h) const {
    RoutineState* s = RoutineScheduler::current();
    if (!s) return false;
    s->scheduler->waitFixed(*s, h);
    return true;
}
bool WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    RoutineState* s = RoutineScheduler::current();
    if (!s) return false;
    s->scheduler->waitUntil(*s, h, condition);
    return true;
}

RoutineWaker suspendCurrentRoutine(std::coroutine_handle<> h) {
    RoutineState* s = RoutineScheduler::current();
    if (!s) return {};
    return s->scheduler->waitExternal(*s, h);
}

// --- RoutineScheduler ----------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : pool_) {
        if (s->alive && s->root) s->root.destroy();
    }
}

RoutineState* RoutineScheduler::current() noexcept {
    return tCurrent;
}

RoutineState& RoutineScheduler::allocate() {
    if (free_.empty()) {
        // Each state has its own allocation, so its address holds while the pool grows, and a
        // stale handle or ticket can still read its generation.
        pool_.push_back(std::make_unique<RoutineState>());
        free_.push_back(pool_.back().get());
    }
    RoutineState* s = free_.back();
    free_.pop_back();
    s->scheduler = this;
    s->alive = true;
    ++live_;
    return *s;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) return {};
    RoutineState& s = allocate();
    s.owner = &owner;
    s.name = std::move(name);
    s.root = routine.release();
    s.leaf = s.root;
    s.wait = RoutineWait::None;
    // Link into the owner's list so deactivating the owner can end it.
    s.prevOwned = nullptr;
    s.nextOwned = owner.routines_;
    if (owner.routines_) owner.routines_->prevOwned = &s;
    owner.routines_ = &s;
    // Taken before the first run: a routine that finishes at once is released inside resume,
    // raising the generation from 1 to 2, say. The handle keeps 1 and reads as not running,
    // whereas one made afterwards would match the state's next user.
    RoutineHandle handle(&s, s.generation);
    resume(s);  // runs up to its first wait
    return handle;
}

void RoutineScheduler::resume(RoutineState& s) {
    // Kept because a running routine may start or wake another, which nests this call.
    RoutineState* previous = tCurrent;
    tCurrent = &s;
    s.running = true;
    s.wait = RoutineWait::None;
    s.leaf.resume();
    s.running = false;
    tCurrent = previous;
    // The root decides the end, not the leaf: a finished child passes control to its parent within
    // the same resume, and its frame may be gone by now.
    if (s.killRequested || s.root.done()) kill(s);
}

void RoutineScheduler::kill(RoutineState& s) {
    if (!s.alive) return;
    if (s.running) {
        // A routine that stops itself (or deactivates its own object) ends once it suspends.
        s.killRequested = true;
        return;
    }
    // The root frame holds the Routine objects it awaits, so destroying it destroys nested child
    // frames too.
    if (s.root) s.root.destroy();
    release(s);
}

void RoutineScheduler::release(RoutineState& s) {
    if (s.owner) {
        if (s.prevOwned)
            s.prevOwned->nextOwned = s.nextOwned;
        else
            s.owner->routines_ = s.nextOwned;
        if (s.nextOwned) s.nextOwned->prevOwned = s.prevOwned;
    }
    s.owner = nullptr;
    s.prevOwned = s.nextOwned = nullptr;
    s.root = {};
    s.leaf = {};
    s.until = nullptr;
    s.name.clear();
    s.alive = false;
    s.killRequested = false;
    s.wait = RoutineWait::None;
    ++s.generation;  // outstanding tickets and handles now read stale
    --live_;
    free_.push_back(&s);
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (isRunning(handle)) kill(*handle.state_);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    return handle.running();
}

void RoutineScheduler::stopNamed(Component& owner, std::string_view name) {
    for (RoutineState* s = owner.routines_; s;) {
        // Read first, since kill may release s and clear its links.
        RoutineState* next = s->nextOwned;
        if (s->name == name) kill(*s);
        s = next;
    }
}

void RoutineScheduler::stopAll(Component& owner,
                               const std::function<bool(std::string_view)>& which) {
    for (RoutineState* s = owner.routines_; s;) {
        RoutineState* next = s->nextOwned;
        if (!which || which(s->name)) kill(*s);
        s = next;
    }
}

bool RoutineScheduler::isRunning(const Component& owner, std::string_view name) const {
    for (RoutineState* s = owner.routines_; s; s = s->nextOwned) {
        if (s->name == name && !s->killRequested) return true;
    }
    return false;
}

void RoutineScheduler::pushTimed(std::vector<TimedTicket>& heap, TimedTicket t) {
    heap.push_back(t);
    std::push_heap(heap.begin(), heap.end(),
                   [](const auto& a, const auto& b) { return later(a, b); });
}

void RoutineScheduler::waitSeconds(RoutineState& s, std::coroutine_handle<> h, float seconds,
                                   bool realtime) {
    s.leaf = h;
    if (!(seconds > 0.0f)) {  // zero, negative or NaN: the next frame
        waitFrame(s, h);
        return;
    }
    s.wait = realtime ? RoutineWait::Realtime : RoutineWait::Seconds;
    // The clock must be the one resumeFrame passes for the same heap. With frameTime at 10.0, a
    // wait of 3 seconds wakes at 13.0.
    double now = realtime ? time_.unscaledTime() : time_.frameTime();
    pushTimed(realtime ? realtime_ : timed_,
              TimedTicket{now + seconds, order_++, &s, s.generation});
}

void RoutineScheduler::waitFrame(RoutineState& s, std::coroutine_handle<> h) {
    s.leaf = h;
    s.wait = RoutineWait::Frame;
    frame_.push_back({&s, s.generation});
}

void RoutineScheduler::waitFixed(RoutineState& s, std::coroutine_handle<> h) {
    s.leaf = h;
    s.wait = RoutineWait::Fixed;
    fixed_.push_back({&s, s.generation});
}

void RoutineScheduler::waitUntil(RoutineState& s, std::coroutine_handle<> h,
                                 std::function<bool()> condition) {
    s.leaf = h;
    s.wait = RoutineWait::Until;
    s.until = std::move(condition);
    until_.push_back({&s, s.generation});
}

RoutineWaker RoutineScheduler::waitExternal(RoutineState& s, std::coroutine_handle<> h) {
    s.leaf = h;
    // No queue holds this wait: only the waker resumes it, or a stop ends it.
    s.wait = RoutineWait::External;
    return RoutineWaker(&s, s.generation);
}

void RoutineScheduler::wakeExternal(RoutineState* s, std::uint32_t generation) {
    // The running test keeps a wake that comes before the coroutine has finished suspending from
    // resuming it in mid-run.
    if (s->alive && s->generation == generation && s->wait == RoutineWait::External && !s->running)
        resume(*s);
}

void RoutineScheduler::resumeDue(std::vector<TimedTicket>& heap, double now) {
    auto cmp = [](const auto& a, const auto& b) { return later(a, b); };
    while (!heap.empty() && heap.front().wake <= now) {
        // The ticket is copied and popped before the resume, because the resumed routine may push
        // a new wait onto this same heap.
        std::pop_heap(heap.begin(), heap.end(), cmp);
        TimedTicket t = heap.back();
        heap.pop_back();
        if (t.state->alive && t.state->generation == t.generation) resume(*t.state);
    }
}

void RoutineScheduler::resumeFrame() {
    resumeDue(timed_, time_.frameTime());
    resumeDue(realtime_, time_.unscaledTime());

    // Routines that ask for the next frame while being resumed here wait for the next frame.
    frameSwap_.swap(frame_);
    for (const Ticket& t : frameSwap_) {
        if (valid(t)) resume(*t.state);
    }
    frameSwap_.clear();

    // The same swap keeps the walked vector fixed: a condition that fails, or a new waitUntil from
    // a routine resumed in this loop, goes into until_ for the next call.
    untilSwap_.swap(until_);
    for (const Ticket& t : untilSwap_) {
        if (!valid(t)) continue;
        RoutineState& s = *t.state;
        if (s.until && s.until()) {
            // Dropped first, as the resumed routine may set a new condition on this state.
            s.until = nullptr;
            resume(s);
        } else {
            until_.push_back(t);
        }
    }
    untilSwap_.clear();
}

void RoutineScheduler::resumeFixed() {
    // A routine that waits again in this pass lands in fixed_ and runs in the next fixed step.
    fixedSwap_.swap(fixed_);
    for (const Ticket& t : fixedSwap_) {
        if (valid(t)) resume(*t.state);
    }
    fixedSwap_.clear();
}

}  // namespace dw
