/*
 * Runs posted jobs one after another on a thread started on demand, and a periodic tick while no
 * job waits. Callers change the queue, the tick and the flags under mutex_, then signal wake_; Run
 * takes work out under that lock and runs it with the lock released, so a job may post again or
 * change the tick. Stop joins without the lock, then starts a new thread if work is left.
 */
#include "platform/services/ServiceThread.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/GuardedJob.h"

namespace ty {

ServiceThread& ServiceThread::Shared() {
    static ServiceThread thread;
    return thread;
}

ServiceThread::~ServiceThread() {
    SetTick(std::chrono::milliseconds(0), {});
    // Stop starts a fresh thread when jobs came in during its join, so it is repeated until none
    // is left. The tick is cleared first, or each Stop would restart the thread for it.
    for (;;) {
        Stop();
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return;
    }
}

void ServiceThread::EnsureStarted() {
    // While Stop joins, the old thread still runs what is posted; Stop restarts for any rest.
    if (!thread_.joinable() && !joining_) {
        // Still true from an earlier Stop; the new thread would otherwise end once its queue is
        // empty.
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
}

void ServiceThread::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        EnsureStarted();
    }
    wake_.notify_one();
}

bool ServiceThread::RunAndWait(std::function<void()> job, std::chrono::milliseconds limit) {
    bool here;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        here = thread_.get_id() == std::this_thread::get_id();
    }
    // Waiting for itself would never end (a continuation here that fetches again, say).
    if (here) {
        RunGuarded(job);
        return true;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared with the job, which may still run after a timed-out wait has returned and then needs
    // the mutex and condition variable alive.
    auto done = std::make_shared<Done>();
    Post([job = std::move(job), done] {
        RunGuarded(job);
        std::lock_guard<std::mutex> lock(done->mutex);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->mutex);
    return done->cv.wait_for(lock, limit, [&] { return done->done; });
}

void ServiceThread::SetTick(std::chrono::milliseconds period, std::function<void()> tick) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        period_ = period;
        tick_ = std::move(tick);
        if (tick_) EnsureStarted();
    }
    wake_.notify_one();
}

void ServiceThread::Stop() {
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable() || joining_) return;
        stopping_ = true;
        joining_ = true;
        t = std::move(thread_);
    }
    wake_.notify_one();
    t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    joining_ = false;
    if (!jobs_.empty() || tick_) EnsureStarted();
}

void ServiceThread::Run() {
    auto nextTick = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Jobs come before the stop check, so the queue is drained before the thread ends.
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            RunGuarded(job);
            lock.lock();
            continue;
        }
        if (stopping_) return;
        if (tick_ && std::chrono::steady_clock::now() >= nextTick) {
            auto tick = tick_;
            // Counted from now, so missed ticks are not made up: with a 100 ms period, a tick run
            // at 250 ms is followed by one at 350 ms.
            nextTick = std::chrono::steady_clock::now() + period_;
            lock.unlock();
            RunGuarded(tick);
            lock.lock();
            continue;
        }
        if (tick_)
            wake_.wait_until(lock, nextTick);
        else
            wake_.wait(lock);
    }
}

}  // namespace ty
