/*
 * Connects coroutine frames to the engine's scheduler. Each wait that suspends queues its frame
 * handle together with the routine's shared state, and a later flush resumes it. An awaited child
 * takes over its parent's state and hands control back on reaching its end, so a whole chain is
 * stopped, completed or failed as one routine. Outcomes are recorded as flags in that state; the
 * scheduler reads them once control returns to it.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/EngineInternals.h"
#include "platform/core/Scene.h"

namespace ty {

namespace {
// A frame that was not started by StartRoutine has no scheduler state and is never woken.
Scheduler* CurrentScheduler(std::coroutine_handle<Routine::promise_type> h) {
    if (!h.promise().state || !Engine::HasCurrent()) return nullptr;
    return &Engine::Current().internals().scheduler;
}
}  // namespace

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

// A child hands control back to the routine awaiting it; the outermost one marks the routine
// complete. After a failure nothing resumes: the scheduler logs it and frees the frames.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // The error test must come before the continuation: parent and child share one state, and a
    // parent resumed here would run on as if the failed child had succeeded.
    if (p.state && p.state->error) return std::noop_coroutine();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->completed = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (state) state->error = std::current_exception();
}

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

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The state must be in place before the child runs, since its own waits pass it to the
    // scheduler. Returning the child's handle then starts it at once.
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    return h_;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->completed;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto* s = CurrentScheduler(h)) {
        auto& in = Engine::Current().internals();
        // A negative wait counts as zero: at time 10, WaitSeconds(-2) is due at 10, not 8.
        s->WakeAt(h.promise().state, h, in.time + std::max(0.0f, seconds), false);
    }
}

void WaitRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto* s = CurrentScheduler(h)) {
        auto& in = Engine::Current().internals();
        s->WakeAt(h.promise().state, h, in.unscaledTime + std::max(0.0f, seconds), true);
    }
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto* s = CurrentScheduler(h)) s->WakeNextFrame(h.promise().state, h, Engine::Current().internals().frameCount);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto* s = CurrentScheduler(h)) s->WakeWhen(h.promise().state, h, predicate);
}

// A null operation counts as done, so awaiting it continues without suspending.
bool AwaitOperation::await_ready() const noexcept { return !op || op->isDone(); }

void AwaitOperation::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto* s = CurrentScheduler(h)) s->WakeOnDone(h.promise().state, h, op);
}

}  // namespace ty
