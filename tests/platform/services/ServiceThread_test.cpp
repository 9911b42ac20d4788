// The services' background thread: order, ticks, and work posted while it is being stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/services/ServiceThread.h"

namespace {

using namespace std::chrono_literals;

TEST(ServiceThread, JobsRunInOrderOffTheCallersThreadAndStopRunsWhatIsQueued) {
    ty::ServiceThread worker;
    // A plain vector with no lock: the jobs write it on the worker, and the test reads it only
    // after Stop() has returned.
    std::vector<int> order;
    std::atomic<bool> offCaller{true};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 5; ++i)
        worker.Post([&, i] {
            if (std::this_thread::get_id() == caller) offCaller = false;
            order.push_back(i);
        });
    worker.Stop();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(offCaller);
    worker.Post([&] { order.push_back(5); });  // starts again
    worker.Stop();
    EXPECT_EQ(order.size(), 6u);
}

TEST(ServiceThread, WorkPostedByAJobWhileStoppingStillRunsAndStopReturns) {
    ty::ServiceThread worker;
    std::atomic<int> ran{0};
    worker.Post([&] {
        std::this_thread::sleep_for(20ms);  // Stop is waiting by now
        worker.Post([&] { ++ran; });
        ++ran;
    });
    // Lets the worker enter the first job, so that Stop() is called during that job's 20 ms sleep
    // and the inner Post lands while Stop() is waiting.
    std::this_thread::sleep_for(5ms);
    worker.Stop();
    // A second Stop(), with nothing left to run, has to return as well.
    worker.Stop();
    EXPECT_EQ(ran, 2);
}

TEST(ServiceThread, TheTickRepeatsUntilCleared) {
    ty::ServiceThread worker;
    std::atomic<int> ticks{0};
    worker.SetTick(5ms, [&] { ++ticks; });
    // Bounds the wait: without ticks the loop gives up after 2 s and the count check fails instead
    // of hanging.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (ticks < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    worker.SetTick(0ms, {});
    worker.Stop();
    const int seen = ticks;
    EXPECT_GE(seen, 3);
    // Four tick periods of 5 ms, long enough for a tick that was still set to change the count.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, seen);
}

}  // namespace
