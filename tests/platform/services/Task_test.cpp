// The services' task handle: main-thread continuations get the ended task, and a task that never
// ends does not keep itself alive.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Task.h"

namespace {

TEST(Task, AMainThreadContinuationRunsNextDrainWithTheEndedTask) {
    ty::Task<int> task;
    int seen = 0;
    task.ContinueWithOnMainThread([&](const ty::Task<int>& t) { seen = t.Result(); });
    task.Complete(7);
    task.Complete(8);  // the first end wins
    EXPECT_EQ(seen, 0);
    ty::MainThreadQueue::Drain();
    EXPECT_EQ(seen, 7);
}

TEST(Task, ATaskThatNeverEndsIsFreedWithItsLastHandle) {
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    {
        ty::Task<bool> task;
        task.ContinueWithOnMainThread([sentinel](const ty::Task<bool>&) {});
        task.ContinueWith([sentinel](const ty::Task<bool>&) {});
    }
    sentinel.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
