// The browser build's transfers go through the page's fetch(): no libcurl, no thread. The same
// limits apply where a page can apply them: the URL is checked before sending (scheme, loopback
// rule); the total time is enforced by aborting; the byte cap is counted while the body streams
// in; no cookies or other credentials are sent by the browser. What a page cannot do, the
// browser does its own way: redirects are followed by the browser (the final address is checked
// afterwards against the redirect rules, and the result refused when it breaks them), the
// connect timeout and low-speed limit fold into the total timeout, and a cross-origin server
// must allow the page's origin (CORS) or the browser refuses the response.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/net/NetWorker.h"
#include "platform/net/UrlPolicy.h"

namespace ty::net {

struct NetWorker::Transfer {
    SharedRequest request;
    UrlTarget target;
    int id = 0;
};

namespace {

std::unordered_map<int, std::unique_ptr<NetWorker::Transfer>>& Active() {
    static std::unordered_map<int, std::unique_ptr<NetWorker::Transfer>> active;
    return active;
}

void EndTransfer(int id, WebResult result) {
    auto& active = Active();
    auto it = active.find(id);
    if (it == active.end()) return;
    auto t = std::move(it->second);
    active.erase(it);
    PostResult(t->request, std::move(result));
}

// Starts fetch() for transfer `id`; the outcome comes back through ty_net_finished.
EM_JS(void, ty_fetch_start, (int id, const char* method, const char* url, const char* headers, const char* body,
                             int bodyLength, double maxBytes, double timeoutMs), {
    const g = (typeof window !== 'undefined') ? window : globalThis;
    g.tyFetches = g.tyFetches || {};
    const controller = new AbortController();
    const state = { controller: controller, why: '' };
    g.tyFetches[id] = state;
    const init = { method: UTF8ToString(method), signal: controller.signal, credentials: 'omit',
                   redirect: 'follow', cache: 'no-store', headers: {} };
    UTF8ToString(headers).split('\n').forEach(function(line) {
        const c = line.indexOf(':');
        if (c > 0) init.headers[line.substring(0, c)] = line.substring(c + 1);
    });
    if (init.method === 'POST') init.body = HEAPU8.slice(body, body + bodyLength);
    const timer = setTimeout(function() { state.why = 'timed out'; controller.abort(); }, timeoutMs);
    const finish = function(status, bytes, headerText, finalUrl, error) {
        clearTimeout(timer);
        delete g.tyFetches[id];
        // A transfer the program ended itself (abort, shutdown) is not reported back, and nothing
        // calls into a program that has exited: its memory is no longer the objects it was.
        if (state.ended || ABORT || (typeof runtimeExited !== 'undefined' && runtimeExited)) return;
        const n = bytes ? bytes.length : 0;
        const ptr = _malloc(n + 1);
        if (n) HEAPU8.set(bytes, ptr);
        const h = stringToNewUTF8(headerText);
        const u = stringToNewUTF8(finalUrl);
        const e = stringToNewUTF8(error);
        _ty_net_finished(id, status, ptr, n, h, u, e);
        _free(ptr); _free(h); _free(u); _free(e);
    };
    fetch(UTF8ToString(url), init).then(async function(response) {
        let headerText = '';
        response.headers.forEach(function(value, name) { headerText += name + ':' + value + '\n'; });
        const declared = Number(response.headers.get('content-length') || 0);
        if (declared > maxBytes) {
            state.why = 'body over the ' + maxBytes + '-byte cap';
            controller.abort();
            throw new Error(state.why);
        }
        const chunks = [];
        let total = 0;
        if (response.body && response.body.getReader) {
            const reader = response.body.getReader();
            for (;;) {
                const part = await reader.read();
                if (part.done) break;
                total += part.value.length;
                if (total > maxBytes) {
                    state.why = 'body over the ' + maxBytes + '-byte cap';
                    controller.abort();
                    throw new Error(state.why);
                }
                chunks.push(part.value);
            }
        } else {
            const all = new Uint8Array(await response.arrayBuffer());
            total = all.length;
            if (total > maxBytes) { state.why = 'body over the ' + maxBytes + '-byte cap'; throw new Error(state.why); }
            chunks.push(all);
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        chunks.forEach(function(c) { bytes.set(c, at); at += c.length; });
        finish(response.status, bytes, headerText, response.redirected ? response.url : '', '');
    }).catch(function(err) {
        finish(0, null, '', '', state.why || (err && err.message) || 'the transfer failed');
    });
});

EM_JS(void, ty_fetch_abort, (int id), {
    const g = (typeof window !== 'undefined') ? window : globalThis;
    const state = g.tyFetches && g.tyFetches[id];
    if (state) { state.why = 'aborted'; state.ended = true; state.controller.abort(); }
});

}  // namespace

std::shared_ptr<NetWorker> NetWorker::Start() { return std::shared_ptr<NetWorker>(new NetWorker()); }

NetWorker::~NetWorker() = default;

void NetWorker::Submit(SharedRequest request, const WebLimits& limits) {
    static int nextId = 0;
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->id = ++nextId;
    CheckRequestUrl(t->request->options.url, &t->target);  // checked before Submit; fills the target
    const auto& o = t->request->options;
    std::string headers;
    for (const auto& [name, value] : o.headers) headers += name + ":" + value + "\n";
    const int id = t->id;
    Active().emplace(id, std::move(t));
    ty_fetch_start(id, o.method.c_str(), o.url.c_str(), headers.c_str(), o.body.data(), static_cast<int>(o.body.size()),
                   static_cast<double>(o.maxBytes), static_cast<double>(limits.total.count()));
}

void NetWorker::Wake() {
    std::vector<int> aborted;
    for (auto& [id, t] : Active())
        if (t->request->abortRequested.load()) aborted.push_back(id);
    for (int id : aborted) {
        ty_fetch_abort(id);
        EndTransfer(id, CancelledResult("aborted"));
    }
}

bool NetWorker::Stop(std::chrono::milliseconds) {
    std::vector<int> ids;
    for (auto& [id, t] : Active()) ids.push_back(id);
    for (int id : ids) {
        ty_fetch_abort(id);
        EndTransfer(id, CancelledResult(kCancelledByShutdown));
    }
    return true;
}

}  // namespace ty::net

// Called from the page's fetch handlers (above) when a transfer ends.
extern "C" EMSCRIPTEN_KEEPALIVE void ty_net_finished(int id, int status, const char* body, int length,
                                                       const char* headerText, const char* finalUrl,
                                                       const char* error) {
    using namespace ty::net;
    auto& active = Active();
    auto it = active.find(id);
    if (it == active.end()) return;  // already ended here (aborted, shut down)
    NetWorker::Transfer& t = *it->second;
    if (t.request->abortRequested.load()) return EndTransfer(id, CancelledResult("aborted"));
    if (*error) return EndTransfer(id, FailedResult(error));
    if (*finalUrl) {
        // The browser followed redirects; their end must still be a place a redirect may lead.
        UrlTarget end;
        std::string why = CheckRedirectUrl(t.target, finalUrl, &end);
        if (!why.empty()) return EndTransfer(id, FailedResult(std::move(why)));
    }
    WebResult r;
    r.transferred = true;
    r.status = status;
    r.body.assign(body, static_cast<size_t>(length));
    std::string text = headerText;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && colon > 0) r.headers[line.substr(0, colon)] = line.substr(colon + 1);
        at = end + 1;
    }
    EndTransfer(id, std::move(r));
}
