#pragma once
// HTTP requests on libcurl's multi interface: one worker thread carries every transfer.
//
// Limits enforced here, whatever the caller asks: https, or plain http only to a loopback host
// (127.0.0.0/8, ::1, localhost); redirects only to https (or, from loopback http, to loopback
// http) and at most 3, each target checked before it is reached, with Authorization and Cookie
// headers dropped when a redirect leaves the server; TLS verification always on; connect timeout
// 5 s, total 15 s, abort below 100 bytes/s for 5 s; a byte cap counted while the body arrives
// (default 2 MiB); no cookies; user agent "Truckyard/VERSION".
//
// Everything here is called on the main thread.
//
// Results always reach the main thread: a callback passed to Send runs from the main-thread
// queue (and not at all when its owner component is gone by then); a routine can instead
// `co_await request->Wait()`, which resumes once the result has been handed to the main thread.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ty {
class Component;
}

namespace ty::net {

struct WebResult {
    // True when an HTTP response arrived within the limits (any status, 4xx and 5xx included).
    bool transferred = false;
    long status = 0;          // HTTP status; 0 when nothing arrived
    std::string body;
    std::string error;        // why it failed: refused URL, timeout, cap, TLS, connection, ...
    // Aborted, or cut off by Shutdown (at quit): ended here, not a failure of the server.
    bool cancelled = false;
    // Response headers, names in lower case (the last value of a repeated header).
    std::map<std::string, std::string> headers;
    // transferred and 2xx.
    bool ok() const { return transferred && status >= 200 && status < 300; }
};

// The time limits of every transfer (the byte cap is per request, in WebRequestOptions).
struct WebLimits {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{15000};  // the whole request, redirects included
    long lowSpeedBytesPerSecond = 100;       // abort when slower than this ...
    std::chrono::seconds lowSpeedTime{5};    // ... for this long
};
constexpr int kMaxRedirects = 3;

struct WebRequestOptions {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // extra request headers
    std::string body;                                          // POST body
    size_t maxBytes = 2u << 20;                                // body byte cap
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Create(WebRequestOptions options);

    using Callback = std::function<void(const WebResult&)>;
    // Starts the transfer. `done` runs on the main thread, unless `owner` is set and has been
    // destroyed by then (the result is dropped). A refused URL completes without a transfer.
    // A request is sent once: a second Send is ignored (with a warning).
    void Send(Callback done = {}, Ref<Component> owner = {});
    // Awaitable from a timed routine; starts the transfer if Send has not been called.
    WaitUntil Wait();

    // Main-thread view: true once the result has reached the main thread.
    bool isDone() const;
    const WebResult& result() const;  // valid once isDone()
    const WebRequestOptions& options() const { return options_; }
    void Abort();  // ends the transfer; the result says "aborted"

    // Transfers started and not yet handed to the main thread (headless runs pace their frames
    // to real time while this is not zero).
    static int InFlight();
    // Cancels every transfer and stops the worker, waiting at most `budget`; their results
    // ("cancelled: ...") arrive through the queue. Later Sends fail at once.
    // Safe to call again, and when nothing was ever sent.
    static void Shutdown(std::chrono::milliseconds budget = std::chrono::milliseconds(100));
    // "" when the URL may be requested, else why not (scheme, host, form).
    static std::string CheckUrl(const std::string& url);

    // --- test hooks (main thread, no transfer running) ---
    // Shorter limits, so timeout cases take a second instead of fifteen.
    static void SetLimitsForTests(const WebLimits& limits);
    static WebLimits limits();
    // Lets Send start a fresh worker after Shutdown (several cases in one test program).
    static void ReopenForTests();

    explicit WebRequest(WebRequestOptions options);
    ~WebRequest();
    struct Shared;  // implementation state shared with the worker

private:
    WebRequestOptions options_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace ty::net
