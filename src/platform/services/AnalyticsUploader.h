#pragma once
// Sends the upload queue to an OTLP/HTTP collector in batches, one request at a time. A batch
// leaves the queue when the collector takes it (2xx) or refuses it for good (a status OTLP calls
// not retryable); on 429, 502, 503, 504 or a failed transfer it is tried again after the
// Retry-After the collector gave, else after an exponential backoff.
//
// Threads: Prepare runs on the service thread (or the main thread at Stop), Send on the main
// thread (web requests start there); the result arrives on the main thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/Analytics.h"
#include "platform/services/UploadQueue.h"

namespace ty::net {
class WebRequest;
struct WebResult;
}

namespace ty::analytics {

class AnalyticsUploader : public std::enable_shared_from_this<AnalyticsUploader> {
public:
    struct Batch {
        std::string body;
        std::uint64_t through = 0;  // last queue sequence number in the batch
        size_t count = 0;
    };

    AnalyticsUploader(std::string url, std::shared_ptr<UploadQueue> queue, UploadPolicy policy);

    // A batch due now (a full one, one that waited the interval, or any when `force`), unless a
    // request is on its way or a retry delay runs; marks it on its way.
    bool Prepare(bool force, Batch& out);
    // Main thread: starts the request for a prepared batch.
    void Send(Batch batch);
    // Service thread: prepares and hands the request to the main thread.
    void Tick();
    bool inFlight() const;
    // Stop: a send still waiting in the main-thread queue is not started any more.
    void Close();

private:
    using Clock = std::chrono::steady_clock;
    void OnResult(const net::WebResult& r, const Batch& batch);

    const std::string url_;
    const std::shared_ptr<UploadQueue> queue_;
    const UploadPolicy policy_;
    mutable std::mutex mutex_;
    bool inFlight_ = false;
    bool closed_ = false;
    Clock::time_point lastSend_ = Clock::now();
    Clock::time_point retryAt_{};
    std::chrono::milliseconds backoff_;
    bool failing_ = false;  // a failure has been logged; quiet until a success
    std::shared_ptr<net::WebRequest> request_;
};

}  // namespace ty::analytics
