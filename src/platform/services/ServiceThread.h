#pragma once
// A background thread for a service: runs posted jobs in order, and an optional periodic tick
// while idle. Services end their tasks here (so continuations run off the main thread, as with a
// real SDK) and do their slower work here (parsing documents, writing files).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ty {

class ServiceThread {
public:
    // The thread that ends the services' tasks (remote configuration fetches, the analytics
    // dependency check). Tests may post to it to hold it for a moment.
    static ServiceThread& Shared();

    ServiceThread() = default;
    ~ServiceThread();  // runs what is queued, then joins
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Thread-safe; starts the thread on first use (and again after Stop).
    void Post(std::function<void()> job);
    // Runs `job` on this thread and waits for it (at most `limit`; false when it took longer), so
    // what `job` ends (a task whose continuations run here and post to the main-thread queue)
    // has ended when the call returns, however busy the machine is: the same frames see the same
    // results on every run. Called from this thread itself, it runs `job` at once.
    bool RunAndWait(std::function<void()> job,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    // Runs `tick` every `period` (empty stops ticking). Thread-safe.
    void SetTick(std::chrono::milliseconds period, std::function<void()> tick);
    // Runs the queued jobs, then joins (work posted meanwhile starts the thread again). Not
    // from the service thread itself.
    void Stop();

private:
    void Run();
    void EnsureStarted();  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::function<void()> tick_;
    std::chrono::milliseconds period_{0};
    bool stopping_ = false;
    bool joining_ = false;
    std::thread thread_;
};

}  // namespace ty
