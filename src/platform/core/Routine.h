#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine's scheduler
// in the "routines and delayed calls" phase of the frame.
//
//   Routine HideMessageBox() { co_await WaitSeconds(2); messageBox->SetActive(false); }
//   StartRoutine(HideMessageBox());
//
// Awaitables: WaitSeconds (scaled game time), WaitRealtime (unscaled), NextFrame, WaitUntil
// (a predicate polled once a frame), an AsyncOperation (scene load), another Routine (runs it as
// a child and resumes when it finishes).
#include "platform/core/Coroutine.h"
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace ty {

class AsyncOperation;
class Component;

namespace detail {
struct RoutineState;  // scheduler bookkeeping: owner, name, wake condition, parent, done
}

class Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state;
        std::coroutine_handle<> continuation;  // a parent routine awaiting this one
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { auto h = h_; h_ = {}; return h; }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine from another routine runs it as a child.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Handle of a started routine; tests false once it has finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// co_await *op (or co_await op with a shared_ptr) waits until the operation reports done.
struct AwaitOperation {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline AwaitOperation operator co_await(const std::shared_ptr<AsyncOperation>& op) { return {op}; }

}  // namespace ty
