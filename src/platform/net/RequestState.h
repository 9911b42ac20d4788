#pragma once
// What a request shares between the main thread and the network worker, and the one way a
// result leaves the worker: PostResult, through the main-thread queue, at most once a request.
#include <atomic>
#include <memory>

#include "platform/core/Component.h"
#include "platform/net/WebRequest.h"

namespace ty::net {

struct WebRequest::Shared {
    explicit Shared(WebRequestOptions o) : options(std::move(o)) {}
    const WebRequestOptions options;

    // Either thread.
    std::atomic<bool> abortRequested{false};
    std::atomic<bool> resultPosted{false};  // the worker and Shutdown race to post; first wins

    // Main thread only.
    bool sent = false;
    bool done = false;
    WebResult result;
    Callback callback;
    Ref<Component> owner;
};

using SharedRequest = std::shared_ptr<WebRequest::Shared>;

// Hands `result` to the main thread unless a result was already posted for this request.
void PostResult(const SharedRequest& request, WebResult result);

// The error of a transfer that Shutdown cancelled.
inline constexpr const char* kCancelledByShutdown = "cancelled: the network is shutting down";

// A result that never reached a server.
inline WebResult FailedResult(std::string error) {
    WebResult r;
    r.error = std::move(error);
    return r;
}

// A request ended on this side: aborted, or cancelled by Shutdown.
inline WebResult CancelledResult(std::string error) {
    WebResult r = FailedResult(std::move(error));
    r.cancelled = true;
    return r;
}

}  // namespace ty::net
