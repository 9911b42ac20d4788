#pragma once
// One loopback server for the whole test program; default limits and an open request layer for
// each case; and Fetch: send a request and drain the main-thread queue until its result is in.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "LoopbackServer.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/WebRequest.h"

namespace ty::test {

inline LoopbackServer& server() {
    static LoopbackServer s;
    return s;
}

// Stops the request worker before the server goes: its kept-alive connections would otherwise
// hold the server's threads for their whole keep-alive time at exit.
struct NetEnvironment : ::testing::Environment {
    void TearDown() override {
        net::WebRequest::Shutdown();
        MainThreadQueue::Drain();
    }
};
inline ::testing::Environment* const kNetEnvironment = ::testing::AddGlobalTestEnvironment(new NetEnvironment);

// The request helpers, for fixtures of their own (the engine fixture, say).
struct NetHelpers {
    static void Reset() {
        net::WebRequest::ReopenForTests();
        net::WebRequest::SetLimitsForTests(net::WebLimits{});
    }

    // Drains the queue until `done` holds or `limit` passes (then the test fails).
    template <class Pred>
    static bool DrainUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "no result in time";
                return false;
            }
            MainThreadQueue::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static net::WebResult Fetch(net::WebRequestOptions o) {
        auto request = net::WebRequest::Create(std::move(o));
        request->Send();
        DrainUntil([&] { return request->isDone(); });
        return request->result();
    }
    static net::WebResult Fetch(const std::string& url) {
        net::WebRequestOptions o;
        o.url = url;
        return Fetch(std::move(o));
    }
};

class NetTest : public ::testing::Test, protected NetHelpers {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
};

}  // namespace ty::test
