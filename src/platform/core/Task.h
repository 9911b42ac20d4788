#pragma once
// The completion of asynchronous work done on another thread (a fetch, a dependency check):
// it ends once, cancelled, faulted or completed (with a result). Continuations attached with
// ContinueWith run on the thread that ends the task (or at once, on the caller's thread, when it
// has already ended); ContinueWithOnMainThread posts them to the main-thread queue, so they run
// at the start of a frame. A Task is a cheap shared handle; every member is thread-safe.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MainThreadQueue.h"

namespace ty {

enum class TaskEnd { Running, Cancelled, Faulted, Completed };

template <class T>
class Task {
public:
    Task() : state_(std::make_shared<State>()) {}

    TaskEnd end() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->end;
    }
    bool IsCompleted() const { return end() != TaskEnd::Running; }  // ended in any way
    bool IsCanceled() const { return end() == TaskEnd::Cancelled; }
    bool IsFaulted() const { return end() == TaskEnd::Faulted; }
    // The result of a completed task (a default value otherwise).
    T Result() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->result ? *state_->result : T{};
    }
    // Why a faulted task failed.
    std::string Error() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->error;
    }

    using Continuation = std::function<void(const Task<T>&)>;
    void ContinueWith(Continuation fn) const {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->end == TaskEnd::Running) {
                state_->continuations.push_back(std::move(fn));
                return;
            }
        }
        fn(*this);
    }
    void ContinueWithOnMainThread(Continuation fn) const {
        // The task reaches the continuation as its argument: holding a copy here would make the
        // state own itself, and a task that never ends would never be freed.
        ContinueWith([fn = std::move(fn)](const Task<T>& ended) {
            MainThreadQueue::Post([ended, fn] { fn(ended); });
        });
    }

    // --- the producer's side; the first end wins, later ones are ignored ---
    void Complete(T value) const { Finish(TaskEnd::Completed, std::move(value), {}); }
    void Fault(std::string why) const { Finish(TaskEnd::Faulted, std::nullopt, std::move(why)); }
    void Cancel() const { Finish(TaskEnd::Cancelled, std::nullopt, {}); }

private:
    struct State {
        mutable std::mutex mutex;
        TaskEnd end = TaskEnd::Running;
        std::optional<T> result;
        std::string error;
        std::vector<Continuation> continuations;
    };
    void Finish(TaskEnd how, std::optional<T> value, std::string why) const {
        std::vector<Continuation> run;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->end != TaskEnd::Running) return;
            state_->end = how;
            state_->result = std::move(value);
            state_->error = std::move(why);
            run.swap(state_->continuations);
        }
        for (auto& fn : run) fn(*this);
    }
    std::shared_ptr<State> state_;
};

}  // namespace ty
