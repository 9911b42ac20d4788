/*
 * Runs delayed calls and resumes suspended routines when their time or condition comes. Timed
 * entries sit in one map per clock and polled waits in a list; a shared sequence number records
 * the order in which they were all queued. Flush takes the ready entries and passes routine
 * wake-ups to Resume, which lets the coroutine run to its next wait and calls Finish if it
 * completed, failed or was asked to stop. Finish frees the frames, while queued entries may still
 * hold handles to them, so the finished flag must be tested before a handle is used.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ty {

namespace {
// Absorbs rounding in summed times. A call due at 0.1 + 0.2 = 0.30000000000000004 still runs at
// 0.3 instead of slipping a frame.
constexpr double kTimeEpsilon = 1e-9;

std::string Describe(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string Label(const detail::RoutineState& st) {
    // The owner pointer may dangle once the component is gone, so the token is asked first and a
    // generic name stands in.
    std::string cls = !st.ownerToken.IsAlive() ? std::string("Component") : st.owner->ClassName();
    return cls + "." + (st.name.empty() ? std::string("routine") : st.name);
}
}  // namespace

// --- delayed calls ---

void Scheduler::AddCall(Component& owner, std::string name, std::function<void()> fn, double due) {
    Timed t{++seq_, Kind::Call, &owner, owner.handle(), std::move(name), std::move(fn), nullptr, {}};
    scaled_.emplace(due, std::move(t));
}

void Scheduler::CancelCalls(const Component* owner, const std::string* name) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        const Timed& t = it->second;
        if (t.kind == Kind::Call && t.owner == owner && (!name || t.name == *name)) it = scaled_.erase(it);
        else ++it;
    }
}

bool Scheduler::HasCall(const Component* owner, const std::string& name) const {
    for (auto& [due, t] : scaled_)
        if (t.kind == Kind::Call && t.owner == owner && t.ownerToken.IsAlive() && t.name == name) return true;
    return false;
}

void Scheduler::ShiftScaled(double delta) {
    std::multimap<double, Timed> moved;
    // Routine wake-ups on this clock move along with the calls. With delta -10, an entry due at
    // 12.5 becomes due at 2.5. Entries with equal times keep their order, because a multimap
    // inserts behind equal keys.
    for (auto& [due, t] : scaled_) moved.emplace(due + delta, std::move(t));
    scaled_ = std::move(moved);
}

// --- routine wake-ups ---

void Scheduler::WakeAt(const StatePtr& st, std::coroutine_handle<> h, double due, bool realtime) {
    Timed t{++seq_, Kind::Resume, nullptr, {}, {}, {}, st, h};
    (realtime ? realtime_ : scaled_).emplace(due, std::move(t));
}

void Scheduler::WakeNextFrame(const StatePtr& st, std::coroutine_handle<> h, long long frame) {
    polled_.push_back(Polled{++seq_, PollKind::NextFrame, frame, {}, nullptr, st, h});
}

void Scheduler::WakeWhen(const StatePtr& st, std::coroutine_handle<> h, std::function<bool()> pred) {
    polled_.push_back(Polled{++seq_, PollKind::Until, 0, std::move(pred), nullptr, st, h});
}

void Scheduler::WakeOnDone(const StatePtr& st, std::coroutine_handle<> h, std::shared_ptr<AsyncOperation> op) {
    polled_.push_back(Polled{++seq_, PollKind::Operation, 0, {}, std::move(op), st, h});
}

// --- routines ---

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
    // Takes the frame over from the Routine, whose destructor would otherwise free it; from here
    // Finish destroys it through root. An empty Routine yields a handle that tests false.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto st = std::make_shared<detail::RoutineState>();
    st->owner = &owner;
    st->ownerToken = owner.handle();
    st->name = std::move(name);
    st->root = h;
    // Must precede the first Resume, because the routine's waits read the state from the promise.
    h.promise().state = st;
    routines_.push_back(st);
    RoutineHandle handle{st};
    // Runs the routine up to its first wait before returning, so the handle may already test false
    // when the caller gets it.
    Resume(st, h);
    return handle;
}

void Scheduler::Resume(const StatePtr& st, std::coroutine_handle<> h) {
    if (st->finished || st->stopRequested) return;
    // While this is set, Stop merely leaves a request: a coroutine that stops itself would
    // otherwise have its frame freed while executing.
    st->running = true;
    h.resume();
    st->running = false;
    if (st->error || st->completed || st->stopRequested) Finish(st);
}

void Scheduler::Finish(const StatePtr& st) {
    if (st->finished) return;
    // Set before the frame is destroyed, so a destructor in it that calls Stop returns early
    // instead of destroying the frame twice.
    st->finished = true;
    if (st->root) {
        // Freeing the outermost frame frees the child routine it is awaiting, and so on down.
        st->root.destroy();
        st->root = {};
    }
    // The argument must not refer to an element of routines_, since erasing shifts the elements;
    // callers pass a copy of the pointer.
    std::erase(routines_, st);
    if (st->error) {
        std::exception_ptr e = st->error;
        st->error = nullptr;
        Log::Error(Label(*st) + ": " + Describe(e));
    }
}

void Scheduler::Stop(const StatePtr& st) {
    if (!st || st->finished) return;
    if (st->running) st->stopRequested = true;  // freed by Resume once control is back
    else Finish(st);
}

void Scheduler::StopOwnedBy(const Component* owner) {
    if (routines_.empty()) return;
    // Collected first, because Finish erases from routines_ and would invalidate the loop over it.
    std::vector<StatePtr> mine;
    for (auto& st : routines_)
        if (st->owner == owner) mine.push_back(st);
    for (auto& st : mine) Stop(st);
}

void Scheduler::StopAll() {
    std::vector<StatePtr> all = routines_;
    for (auto& st : all) Stop(st);
}

// --- flush ---

void Scheduler::RunTimed(Timed& t) {
    if (t.kind == Kind::Resume) {
        Resume(t.st, t.h);
        return;
    }
    // The token is tested before the owner is dereferenced. A call whose owner is gone or about to
    // go is dropped silently.
    if (!t.ownerToken.IsAlive() || t.owner->IsDestroyRequested()) return;
    try {
        t.fn();
    } catch (const std::exception& e) {
        Log::Error(t.owner->ClassName() + "." + t.name + ": " + e.what());
    } catch (...) {
        Log::Error(t.owner->ClassName() + "." + t.name + ": unknown exception");
    }
}

void Scheduler::Flush(double now, double realNow, long long frame, int cap) {
    const uint64_t limit = seq_;  // entries queued from here on wait for the next flush
    int ran = 0;
    bool capped = false;

    // Polled waits, in the order they were queued.
    if (!polled_.empty()) {
        std::vector<Polled> list;
        // The list is taken out first, so waits queued by resumed routines go into a fresh polled_
        // and do not disturb this loop.
        list.swap(polled_);
        size_t i = 0;
        for (; i < list.size(); ++i) {
            Polled& p = list[i];
            if (p.st->finished || p.st->stopRequested) continue;
            bool ready = false;
            switch (p.kind) {
                // A wait queued in frame 7 is not ready in a flush of frame 7, but is in frame 8.
                case PollKind::NextFrame: ready = frame > p.frame; break;
                case PollKind::Operation: ready = !p.op || p.op->isDone(); break;
                case PollKind::Until:
                    try {
                        ready = p.pred();
                    } catch (...) {
                        // A throwing predicate fails its routine just as an exception in the
                        // routine body would: Finish frees the frames and logs it.
                        p.st->error = std::current_exception();
                        Finish(p.st);
                        continue;
                    }
                    break;
            }
            if (!ready) {
                polled_.push_back(std::move(p));
                continue;
            }
            // Waits that are not ready cost nothing against the cap. Ready ones beyond it are
            // kept, and the loop goes on so that the remaining waits are kept too.
            if (ran >= cap) {
                capped = true;
                polled_.push_back(std::move(p));
                continue;
            }
            ++ran;
            Resume(p.st, p.h);
        }
        // Waits queued while resuming went to polled_ behind the kept ones; restore queue order.
        std::stable_sort(polled_.begin(), polled_.end(),
                         [](const Polled& a, const Polled& b) { return a.seq < b.seq; });
    }

    // Timed entries on both clocks, merged.
    for (;;) {
        auto s = scaled_.begin();
        auto r = realtime_.begin();
        bool sDue = s != scaled_.end() && s->first <= now + kTimeEpsilon && s->second.seq <= limit;
        bool rDue = r != realtime_.end() && r->first <= realNow + kTimeEpsilon && r->second.seq <= limit;
        if (!sDue && !rDue) break;
        if (ran >= cap) {
            capped = true;
            break;
        }
        // With both clocks due, the smaller sequence number wins: real-time entry 9 runs before
        // scaled entry 12, whatever their due times.
        bool takeScaled = sDue && (!rDue || s->second.seq < r->second.seq);
        auto& q = takeScaled ? scaled_ : realtime_;
        auto it = takeScaled ? s : r;
        // Moved out and erased before it runs, because the callback may add or cancel calls and so
        // change this very queue.
        Timed t = std::move(it->second);
        q.erase(it);
        ++ran;
        RunTimed(t);
    }
    if (capped)
        Log::Error("timer queue: more than " + std::to_string(cap) +
                   " delayed calls and routine resumptions in one frame; the rest wait for the next frame");
}

void Scheduler::PurgeDestroyed() {
    auto dead = [](const Timed& t) {
        // Resume entries carry a null owner, so they are judged by their routine's state.
        if (t.kind == Kind::Resume) return t.st->finished;
        return !t.ownerToken.IsAlive() || t.owner->IsDestroyRequested();
    };
    for (auto* q : {&scaled_, &realtime_})
        for (auto it = q->begin(); it != q->end();) it = dead(it->second) ? q->erase(it) : std::next(it);
    std::erase_if(polled_, [](const Polled& p) { return p.st->finished; });
}

}  // namespace ty
