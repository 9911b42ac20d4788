#include "platform/net/NetWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/net/UrlPolicy.h"

namespace ty::net {

// Sections: the transfer and its callbacks; starting and stopping; the loop; setting up a hop;
// ending a transfer (redirects, errors).

// --- the transfer and its callbacks ---

struct NetWorker::Transfer {
    SharedRequest request;
    WebLimits limits;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string url;     // the current hop
    std::string method;  // GET or POST; a 301/302/303 turns a POST into a GET, as browsers do
    UrlTarget target;
    int redirects = 0;
    std::chrono::steady_clock::time_point deadline;
    std::string body;
    std::map<std::string, std::string> headers;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<NetWorker::Transfer*>(user);
    const size_t n = size * count;
    if (t.body.size() + n > t.request->options.maxBytes) {
        t.overCap = true;
        return 0;  // anything but n makes curl end the transfer
    }
    t.body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<NetWorker::Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    // A status line starts a new response (an interim 100 Continue, say): keep the last one's.
    if (line.rfind("HTTP/", 0) == 0) {
        t.headers.clear();
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return n;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t first = line.find_first_not_of(" \t", colon + 1);
    const size_t last = line.find_last_not_of(" \t\r\n");
    t.headers[name] = first == std::string::npos || last < first ? "" : line.substr(first, last - first + 1);
    return n;
}

long Millis(std::chrono::milliseconds d) { return static_cast<long>(std::max<long long>(1, d.count())); }

// Headers that carry credentials: sent to the server asked, not to one a redirect points at.
bool IsCredential(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "authorization" || name == "cookie" || name == "proxy-authorization";
}

}  // namespace

// --- starting and stopping ---

std::shared_ptr<NetWorker> NetWorker::Start() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::shared_ptr<NetWorker> w(new NetWorker());
    w->multi_ = curl_multi_init();
    // The thread holds the worker too, so a thread left behind by Stop never outlives its state.
    w->thread_ = std::thread([self = w] { self->Run(); });
    return w;
}

NetWorker::~NetWorker() {
    // Only reached once the thread has returned (it holds a reference while it runs).
    if (thread_.joinable()) thread_.detach();
}

void NetWorker::WakeLocked() {
    if (!closing_) curl_multi_wakeup(multi_);
}

void NetWorker::Submit(SharedRequest request, const WebLimits& limits) {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.emplace_back(std::move(request), limits);
    WakeLocked();
}

void NetWorker::Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    WakeLocked();
}

bool NetWorker::Stop(std::chrono::milliseconds budget) {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_ = true;
    WakeLocked();
    const bool ended = ended_.wait_for(lock, budget, [&] { return finished_; });
    lock.unlock();
    if (ended) thread_.join();
    else thread_.detach();
    return ended;
}

// --- the loop ---

void NetWorker::Run() {
    for (;;) {
        std::vector<std::pair<SharedRequest, WebLimits>> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
            arrived.swap(incoming_);
        }
        for (auto& [request, limits] : arrived) Begin(std::move(request), limits);

        for (size_t i = 0; i < active_.size();) {
            if (active_[i]->request->abortRequested.load()) End(*active_[i], CancelledResult("aborted"));
            else ++i;
        }

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            Finished(*t, msg->data.result);
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }

    while (!active_.empty()) End(*active_.back(), CancelledResult(kCancelledByShutdown));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        for (auto& [request, limits] : incoming_)
            PostResult(request, CancelledResult(kCancelledByShutdown));
        incoming_.clear();
    }
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    ended_.notify_all();
}

// --- setting up a hop ---

void NetWorker::Begin(SharedRequest request, const WebLimits& limits) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->limits = limits;
    t->url = t->request->options.url;
    t->method = t->request->options.method;
    t->deadline = std::chrono::steady_clock::now() + limits.total;
    CheckRequestUrl(t->url, &t->target);  // checked before Submit; this fills in the target
    t->easy = curl_easy_init();
    Transfer& tr = *t;
    active_.push_back(std::move(t));
    if (!tr.easy) return End(tr, FailedResult("out of memory"));

    CURL* e = tr.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &tr);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, tr.errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Cancelling must not wait for a name lookup still running in curl's resolver thread.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects are followed here, hop by hop, so each target is checked before it is reached.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Loopback traffic never goes through a proxy named in the environment.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connect));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Truckyard/" TY_VERSION);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &tr);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &tr);
    SetHeaders(tr, true);
    StartHop(tr);
}

void NetWorker::SetHeaders(Transfer& t, bool withCredentials) {
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    for (const auto& [name, value] : t.request->options.headers)
        if (withCredentials || !IsCredential(name))
            t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    // No "Expect: 100-continue" pause before larger POST bodies.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headerList);
}

void NetWorker::StartHop(Transfer& t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return End(t, FailedResult("timed out"));
    t.body.clear();
    t.headers.clear();
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(left));
    if (t.method == "POST") {
        const std::string& body = t.request->options.body;
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) End(t, FailedResult("could not start the transfer"));
}

// --- ending a transfer ---

void NetWorker::Finished(Transfer& t, int code) {
    curl_multi_remove_handle(multi_, t.easy);
    const auto result = static_cast<CURLcode>(code);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);

    if (result != CURLE_OK) {
        WebResult r;
        r.status = status;
        if (t.overCap) r.error = "body over the " + std::to_string(t.request->options.maxBytes) + "-byte cap";
        else if (result == CURLE_OPERATION_TIMEDOUT) r.error = std::string("timed out: ") + t.errorText;
        else r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
        return End(t, std::move(r));
    }

    const char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (redirect && location) {
        std::string to = location;
        if (t.redirects == kMaxRedirects)
            return End(t, FailedResult("refused: more than " + std::to_string(kMaxRedirects) + " redirects"));
        UrlTarget next;
        std::string why = CheckRedirectUrl(t.target, to, &next);
        if (!why.empty()) return End(t, FailedResult(std::move(why)));
        ++t.redirects;
        // Leaving the server: its credentials stay behind, for this hop and every later one.
        if (next.origin != t.target.origin) SetHeaders(t, false);
        t.url = std::move(to);
        t.target = std::move(next);
        if (status != 307 && status != 308) t.method = "GET";
        t.errorText[0] = 0;
        return StartHop(t);
    }

    WebResult r;
    r.transferred = true;
    r.status = status;
    r.body = std::move(t.body);
    r.headers = std::move(t.headers);
    End(t, std::move(r));
}

void NetWorker::End(Transfer& t, WebResult result) {
    curl_multi_remove_handle(multi_, t.easy);  // harmless when it is not in the multi handle
    PostResult(t.request, std::move(result));
    auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &t; });
    if (it != active_.end()) active_.erase(it);
}

}  // namespace ty::net
