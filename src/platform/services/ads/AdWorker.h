#pragma once
// A network's own thread. The main thread hands it one job at a time and waits until the job has
// run, so a network's handlers run off the main thread yet in an order fixed by the frame loop.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ty::ads::detail {

class AdWorker {
public:
    explicit AdWorker(std::string name) : name_(std::move(name)) {}
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Runs `job` on the thread (started on first use) and returns once it has run. What the job
    // throws is logged as an error. Called on the thread itself, the job runs in place.
    void Run(const std::function<void()>& job);
    bool OnThisThread() const;

private:
    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void()>* job_ = nullptr;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace ty::ads::detail
