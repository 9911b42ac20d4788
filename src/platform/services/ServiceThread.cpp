#include "platform/services/ServiceThread.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace ty {

ServiceThread::~ServiceThread() { Stop(); }

void ServiceThread::EnsureStarted() {
    if (!thread_.joinable()) {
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
        if (!thread_.joinable()) return;
        stopping_ = true;
        t = std::move(thread_);
    }
    wake_.notify_one();
    t.join();
}

bool ServiceThread::OnThisThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.get_id() == std::this_thread::get_id();
}

void ServiceThread::Run() {
    auto nextTick = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            // A throwing job must not take the thread (and every later job) down with it.
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error(std::string("service thread: ") + e.what());
            }
            lock.lock();
            continue;
        }
        if (stopping_) return;
        if (tick_ && std::chrono::steady_clock::now() >= nextTick) {
            auto tick = tick_;
            nextTick = std::chrono::steady_clock::now() + period_;
            lock.unlock();
            try {
                tick();
            } catch (const std::exception& e) {
                Log::Error(std::string("service thread: ") + e.what());
            }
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
