/*
 * Moves queued events to the collector while keeping them in the queue until their fate is known.
 * Tick claims a batch through Prepare and posts it to the main thread, where Send starts the
 * request; OnResult then either removes the events or sets the time of the next try. The mutex
 * guards the flags and times that both threads use, and inFlight_ spans the whole path from claim
 * to result.
 */
#include "platform/services/AnalyticsUploader.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/WebRequest.h"
#include "platform/services/WebAnswer.h"

namespace ty::analytics {

namespace {
// Statuses after which the same batch may succeed later (the OTLP/HTTP retry rules).
bool Retryable(long status) { return status == 429 || status == 502 || status == 503 || status == 504; }

// Requests carry batches of at most a few hundred small records; 1 MiB of answer is plenty.
constexpr size_t kMaxAnswerBytes = 1u << 20;
}  // namespace

AnalyticsUploader::AnalyticsUploader(std::string url, std::shared_ptr<UploadQueue> queue,
                                     UploadPolicy policy)
    : url_(std::move(url)), queue_(std::move(queue)), policy_(policy), backoff_(policy.firstBackoff) {}

bool AnalyticsUploader::Prepare(bool force, Batch& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = Clock::now();
    // A retry delay holds back forced batches too.
    if (inFlight_ || now < retryAt_) return false;
    const size_t waiting = queue_->size();
    if (waiting == 0) return false;
    // With the default policy, 100 waiting events go at once, while 40 go when 5 seconds have
    // passed since the last batch was prepared, or since construction for the first one.
    if (!force && waiting < policy_.batchSize && now - lastSend_ < policy_.interval) return false;
    // A batch size of 0 would otherwise ask for no events; it is treated as 1.
    auto events = queue_->Front(std::max<size_t>(policy_.batchSize, 1), out.through);
    out.count = events.size();
    out.body = EncodeOtlpLogs(events);
    // Set at the claim, not in Send. The events are still in the queue, so a tick running before
    // the posted Send would prepare them again.
    inFlight_ = true;
    lastSend_ = now;
    return true;
}

void AnalyticsUploader::Tick() {
    Batch batch;
    if (!Prepare(false, batch)) return;
    // The posted function owns a reference, so the uploader outlives its wait in the queue.
    // shared_from_this requires that the object is held by a shared_ptr.
    MainThreadQueue::Post([self = shared_from_this(), batch = std::move(batch)]() mutable {
        self->Send(std::move(batch));
    });
}

void AnalyticsUploader::Send(Batch batch) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
    }
    net::WebRequestOptions options;
    options.method = "POST";
    options.url = url_;
    options.headers = {{"Content-Type", "application/json"}};
    options.body = std::move(batch.body);
    options.maxBytes = kMaxAnswerBytes;
    // The callback copies the batch but needs only its count and last sequence number.
    batch.body.clear();
    auto request = net::WebRequest::Create(std::move(options));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = request;
    }
    // The uploader holds the request and the request holds the callback; a strong reference here
    // would close a cycle. A result that arrives after the uploader is gone is ignored.
    std::weak_ptr<AnalyticsUploader> weak = weak_from_this();
    request->Send([weak, batch](const net::WebResult& r) {
        if (auto self = weak.lock()) self->OnResult(r, batch);
    });
}

void AnalyticsUploader::OnResult(const net::WebResult& r, const Batch& batch) {
    // Filled under the lock and logged after it is released.
    std::string warning;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inFlight_ = false;
        request_.reset();
        if (r.ok() || (r.transferred && !Retryable(r.status))) {
            // Removal goes by sequence number, not count. If a full queue discarded events 1-10
            // while batch 1-100 was travelling, removing 100 entries would also take the unsent
            // 101-110.
            queue_->PopThrough(batch.through);
            backoff_ = policy_.firstBackoff;
            retryAt_ = {};
            failing_ = false;
            if (!r.ok())
                warning = "collector refused " + std::to_string(batch.count) + " events (HTTP " +
                          std::to_string(r.status) + "); they are dropped";
        } else {
            std::chrono::milliseconds delay = backoff_;
            if (auto after = RetryAfterOf(r.headers)) delay = *after;
            // Doubles even when Retry-After set this delay. By default the waits run 1, 2, 4 and
            // so on to 256 seconds, then stay at 300.
            backoff_ = std::min(backoff_ * 2, policy_.maxBackoff);
            retryAt_ = Clock::now() + delay;
            // A shutdown at quit is no failure worth a warning; the batch stays queued on disk.
            if (!failing_ && !r.cancelled) {
                failing_ = true;
                warning = "upload failed (" +
                          (r.transferred ? "HTTP " + std::to_string(r.status) : r.error) +
                          "); retrying with backoff";
            }
        }
    }
    if (!warning.empty()) Log::Warning("analytics: " + warning);
}

void AnalyticsUploader::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

bool AnalyticsUploader::inFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_;
}

}  // namespace ty::analytics
