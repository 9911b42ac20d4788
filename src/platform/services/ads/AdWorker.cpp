/*
 * Passes a caller's job to a lazily started thread through a one-pointer slot guarded by a mutex.
 * Run fills the slot, signals wake_ and blocks, so the borrowed pointer stays valid while Loop
 * uses it. Loop runs the job with the mutex released, then empties the slot and signals done_,
 * which wakes both that caller and those queued for the slot.
 */
#include "platform/services/ads/AdWorker.h"

#include <exception>
#include <pthread.h>

#include "platform/core/Log.h"

namespace ty::ads::detail {

namespace {
thread_local const AdWorker* t_worker = nullptr;
}

AdWorker::~AdWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool AdWorker::OnThisThread() const { return t_worker == this; }

void AdWorker::Run(const std::function<void()>& job) {
    if (!job) return;
    if (OnThisThread()) {
        job();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    // One job at a time: a second caller waits for the slot.
    done_.wait(lock, [this] { return job_ == nullptr; });
    job_ = &job;
    wake_.notify_all();
    // Compares addresses rather than testing for null: another waiting caller may refill the slot
    // before this one wakes.
    done_.wait(lock, [this, &job] { return job_ != &job; });
}

void AdWorker::Loop() {
    t_worker = this;
    // Linux limits a thread name to 15 characters plus the terminator.
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
        if (job_ == nullptr) return;  // stopping with nothing to do
        const std::function<void()>* job = job_;
        lock.unlock();
        try {
            (*job)();
        } catch (const std::exception& e) {
            Log::Error(name_ + ": a notification handler threw: " + e.what());
        } catch (...) {
            Log::Error(name_ + ": a notification handler threw an unknown exception");
        }
        lock.lock();
        job_ = nullptr;
        done_.notify_all();
    }
}

}  // namespace ty::ads::detail
