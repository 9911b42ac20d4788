// The browser build has no threads without cross-origin isolation, which plain static hosts
// cannot give: a service's jobs run on the main thread instead, posted jobs at the next frame's
// queue drain and waited-for jobs at once, so what they end is ended when the call returns.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <memory>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/services/GuardedJob.h"
#include "platform/services/ServiceThread.h"

namespace ty {

namespace {
struct Ticker {
    std::function<void()> tick;
    long interval = 0;
};

void OnTick(void* user) { RunGuarded(static_cast<Ticker*>(user)->tick); }

Ticker& TickerOf(const ServiceThread* thread) {
    // One ticker per service thread; the handful of threads live for the whole program.
    static std::vector<std::pair<const ServiceThread*, std::unique_ptr<Ticker>>> tickers;
    for (auto& [t, ticker] : tickers)
        if (t == thread) return *ticker;
    tickers.emplace_back(thread, std::make_unique<Ticker>());
    return *tickers.back().second;
}
}  // namespace

ServiceThread& ServiceThread::Shared() {
    static ServiceThread thread;
    return thread;
}

ServiceThread::~ServiceThread() { SetTick(std::chrono::milliseconds(0), {}); }

void ServiceThread::EnsureStarted() {}

void ServiceThread::Post(std::function<void()> job) {
    MainThreadQueue::Post([job = std::move(job)] { RunGuarded(job); });
}

bool ServiceThread::RunAndWait(std::function<void()> job, std::chrono::milliseconds) {
    RunGuarded(job);
    return true;
}

void ServiceThread::SetTick(std::chrono::milliseconds period, std::function<void()> tick) {
    Ticker& t = TickerOf(this);
    if (t.interval) emscripten_clear_interval(t.interval);
    t.interval = 0;
    t.tick = std::move(tick);
    if (t.tick && period.count() > 0) t.interval = emscripten_set_interval(OnTick, static_cast<double>(period.count()), &t);
}

void ServiceThread::Stop() {}

void ServiceThread::Run() {}

}  // namespace ty
