#include "platform/net/WebRequest.h"

#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/NetWorker.h"
#include "platform/net/RequestState.h"
#include "platform/net/UrlPolicy.h"

namespace ty::net {

namespace {

// Main-thread state of the request layer. A function-local static, so it is built after (and
// torn down before) the main-thread queue it posts to.
struct NetState {
    std::shared_ptr<NetWorker> worker;  // started by the first transfer
    bool shutDown = false;
    WebLimits limits;
    std::unordered_set<SharedRequest> inFlight;  // sent, result not yet delivered

    ~NetState() {
        if (worker) worker->Stop(std::chrono::milliseconds(100));
    }
};

NetState& State() {
    static NetState state;
    return state;
}

// Main thread: the result arrives; the callback runs unless its owner is gone.
void Deliver(const SharedRequest& s, WebResult result) {
    State().inFlight.erase(s);
    s->result = std::move(result);
    s->done = true;
    WebRequest::Callback callback = std::move(s->callback);
    s->callback = nullptr;  // drop what the callback holds (often the request itself)
    if (!callback) return;
    if (s->owner.RawUnchecked()) {
        Component* owner = s->owner.TryGet();
        if (!owner || owner->IsDestroyRequested()) return;
    }
    callback(s->result);
}

// "" when the request may be sent, else why not.
std::string CheckOptions(const WebRequestOptions& o) {
    if (o.method != "GET" && o.method != "POST") return "refused: the method must be GET or POST";
    for (const auto& [name, value] : o.headers) {
        const std::string line = name + value;
        if (name.empty() || name.find(':') != std::string::npos ||
            line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            return "refused: a malformed request header";
    }
    return CheckRequestUrl(o.url);
}

}  // namespace

void PostResult(const SharedRequest& request, WebResult result) {
    if (request->resultPosted.exchange(true)) return;
    MainThreadQueue::Post([request, r = std::move(result)]() mutable { Deliver(request, std::move(r)); });
}

WebRequest::WebRequest(WebRequestOptions options)
    : options_(std::move(options)), shared_(std::make_shared<Shared>(options_)) {}

// A request dropped while it runs still delivers its result: the worker holds the shared state.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    WebRequestOptions o;
    o.url = url;
    return Create(std::move(o));
}

std::shared_ptr<WebRequest> WebRequest::Create(WebRequestOptions options) {
    return std::make_shared<WebRequest>(std::move(options));
}

void WebRequest::Send(Callback done, Ref<Component> owner) {
    Shared& s = *shared_;
    if (s.sent) {
        Log::Warning("WebRequest: already sent; the second Send is ignored");
        return;
    }
    s.sent = true;
    s.callback = std::move(done);
    s.owner = owner;

    NetState& state = State();
    if (s.abortRequested) return PostResult(shared_, CancelledResult("aborted"));
    if (state.shutDown) return PostResult(shared_, CancelledResult("cancelled: the network is shut down"));
    if (std::string refusal = CheckOptions(s.options); !refusal.empty())
        return PostResult(shared_, FailedResult(std::move(refusal)));

    state.inFlight.insert(shared_);
    if (!state.worker) state.worker = NetWorker::Start();
    state.worker->Submit(shared_, state.limits);
}

WaitUntil WebRequest::Wait() {
    if (!shared_->sent) Send();
    return WaitUntil([s = shared_] { return s->done; });
}

bool WebRequest::isDone() const { return shared_->done; }

const WebResult& WebRequest::result() const { return shared_->result; }

void WebRequest::Abort() {
    if (shared_->done || shared_->abortRequested.exchange(true)) return;
    if (shared_->sent && State().worker) State().worker->Wake();
}

int WebRequest::InFlight() { return static_cast<int>(State().inFlight.size()); }

void WebRequest::Shutdown(std::chrono::milliseconds budget) {
    NetState& state = State();
    state.shutDown = true;
    if (!state.worker) return;
    auto worker = std::move(state.worker);
    if (!worker->Stop(budget))
        Log::Warning("network: the worker did not stop within " + std::to_string(budget.count()) +
                     " ms and is left to end by itself");
    // Whatever the worker did not get to reports its cancellation here.
    for (const auto& s : state.inFlight) PostResult(s, CancelledResult(kCancelledByShutdown));
}

std::string WebRequest::CheckUrl(const std::string& url) { return CheckRequestUrl(url); }

void WebRequest::SetLimitsForTests(const WebLimits& limits) { State().limits = limits; }

WebLimits WebRequest::limits() { return State().limits; }

void WebRequest::ReopenForTests() { State().shutDown = false; }

}  // namespace ty::net
