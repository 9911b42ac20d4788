#pragma once
// The one thread that carries every transfer: a libcurl multi handle polled in a loop and woken
// (curl_multi_wakeup) when a request arrives, is aborted, or the worker is told to stop. Each
// finished transfer's result goes out through PostResult.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/RequestState.h"

typedef void CURLM;

namespace ty::net {

class NetWorker {
public:
    static std::shared_ptr<NetWorker> Start();
    ~NetWorker();

    // Main thread: queue a request (already checked) with the limits it runs under.
    void Submit(SharedRequest request, const WebLimits& limits);
    // Main thread: look at abort requests now rather than at the next poll timeout.
    void Wake();
    // Main thread: cancel everything and wait for the thread at most `budget`. True when it
    // ended; otherwise it is left to finish alone (it keeps its own state alive).
    bool Stop(std::chrono::milliseconds budget);

    struct Transfer;

private:
    NetWorker() = default;
    void Run();
    void Begin(SharedRequest request, const WebLimits& limits);
    void SetHeaders(Transfer& t, bool withCredentials);
    void StartHop(Transfer& t);
    void Finished(Transfer& t, int code);
    void End(Transfer& t, WebResult result);
    void WakeLocked();

    CURLM* multi_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::pair<SharedRequest, WebLimits>> incoming_;
    bool stop_ = false;
    bool closing_ = false;  // the multi handle is going away: no more wakeups
    bool finished_ = false;

    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> active_;
};

}  // namespace ty::net
