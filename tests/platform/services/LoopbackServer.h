#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for the services' tests, and a pump that plays
// the frame loop's part: results reach the test's (main) thread through the main-thread queue.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/MainThreadQueue.h"

namespace ty::test {

class LoopbackServer {
public:
    // Routes are added to `http` before Start.
    httplib::Server http;

    void Start() {
        // One request a connection: a kept-alive connection would hold Stop for its timeout.
        http.set_keep_alive_max_count(1);
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // Bound already: connections wait in the backlog until the loop runs.
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() { Stop(); }
    void Stop() {
        if (thread_.joinable()) {
            http.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int port_ = 0;
    std::thread thread_;
};

// A loopback port nothing listens on (a server bound it and went away).
inline int ClosedPort() {
    LoopbackServer s;
    s.Start();
    const int port = s.port();
    s.Stop();
    return port;
}

// Drains the main-thread queue until `done` holds or `limit` passes; false on timeout.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MainThreadQueue::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace ty::test
