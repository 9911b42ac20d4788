#pragma once
// The one time-ordered queue of delayed calls and routine wake-ups, and the registry of running
// routines. Private to the engine.
//
// Ordering: entries due on the same clock run in due-time order, ties in the order they were
// queued; between the scaled and the real-time clock, the older entry first. Polled waits
// (next frame, a predicate, an operation) are checked first, in the order they were queued.
// Re-entrancy: an entry queued while the queue is being flushed waits for the next frame's flush
// even when it is already due, so a zero-delay call that queues itself again runs once a frame
// instead of spinning. At most maxTimerCallsPerFrame entries run in one flush; hitting the cap
// logs an error and leaves the rest for the next frame.
#include "platform/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ty {

class Component;
class Engine;

namespace detail {
struct RoutineState {
    Component* owner = nullptr;
    ObjectHandle ownerToken;
    std::string name;
    Routine::Handle root;      // the outermost frame; owns every child frame below it
    bool running = false;      // being resumed right now: its frames may not be freed yet
    bool completed = false;    // the outermost routine reached its end
    bool stopRequested = false;
    bool finished = false;     // ended (completed, failed or stopped) and its frames freed
    std::exception_ptr error;
};
}  // namespace detail

class Scheduler {
public:
    using StatePtr = std::shared_ptr<detail::RoutineState>;

    void AddCall(Component& owner, std::string name, std::function<void()> fn, double due);
    // name == nullptr cancels every call of the owner.
    void CancelCalls(const Component* owner, const std::string* name);
    bool HasCall(const Component* owner, const std::string& name) const;

    // Moves every entry due on the scaled clock by `delta` (the clock was restarted).
    void ShiftScaled(double delta);
    void WakeAt(const StatePtr& st, std::coroutine_handle<> h, double due, bool realtime);
    void WakeNextFrame(const StatePtr& st, std::coroutine_handle<> h, long long frame);
    void WakeWhen(const StatePtr& st, std::coroutine_handle<> h, std::function<bool()> pred);
    void WakeOnDone(const StatePtr& st, std::coroutine_handle<> h, std::shared_ptr<class AsyncOperation> op);

    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    void Resume(const StatePtr& st, std::coroutine_handle<> h);
    void Stop(const StatePtr& st);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    size_t runningRoutines() const { return routines_.size(); }

    // Runs what is due. `cap` bounds the entries run in this flush.
    void Flush(double now, double realNow, long long frame, int cap);
    // Drops the entries of components about to be freed (destroy requested).
    void PurgeDestroyed();

private:
    enum class Kind { Call, Resume };
    struct Timed {
        uint64_t seq;
        Kind kind;
        Component* owner;
        ObjectHandle ownerToken;
        std::string name;
        std::function<void()> fn;
        StatePtr st;
        std::coroutine_handle<> h;
    };
    enum class PollKind { NextFrame, Until, Operation };
    struct Polled {
        uint64_t seq;
        PollKind kind;
        long long frame = 0;
        std::function<bool()> pred;
        std::shared_ptr<AsyncOperation> op;
        StatePtr st;
        std::coroutine_handle<> h;
    };
    void Finish(const StatePtr& st);
    void RunTimed(Timed& t);

    uint64_t seq_ = 0;
    std::multimap<double, Timed> scaled_;
    std::multimap<double, Timed> realtime_;
    std::vector<Polled> polled_;
    std::vector<StatePtr> routines_;
};

}  // namespace ty
