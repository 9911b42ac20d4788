// The browser build's ad networks answer on the main thread (no threads without cross-origin
// isolation): a job runs in place, with the same guard as on a network's own thread.
#include <exception>

#include "platform/core/Log.h"
#include "platform/services/ads/AdWorker.h"

namespace ty::ads::detail {

AdWorker::~AdWorker() = default;

bool AdWorker::OnThisThread() const { return job_ != nullptr; }

void AdWorker::Run(const std::function<void()>& job) {
    if (!job) return;
    if (OnThisThread()) {
        job();
        return;
    }
    job_ = &job;
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error(name_ + ": a notification handler threw: " + e.what());
    } catch (...) {
        Log::Error(name_ + ": a notification handler threw an unknown exception");
    }
    job_ = nullptr;
}

void AdWorker::Loop() {}

}  // namespace ty::ads::detail
