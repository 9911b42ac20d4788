// Listener lists: call order, removal by id, and changes made while the event runs.
#include <gtest/gtest.h>

#include "platform/ui/Event.h"

namespace tytest {
namespace {

TEST(UiEvent, ListenersRunInOrderAndCanBeRemovedEvenWhileRunning) {
    ty::Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    e.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.RemoveListener(second);          // removed before its turn: not called
        e.AddListener([&](int) { calls.push_back("late"); });  // joins the next Invoke
    });
    second = e.AddListener([&](int) { calls.push_back("second"); });
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7"}));
    EXPECT_EQ(e.listenerCount(), 2);

    calls.clear();
    e.RemoveAllListeners();
    e.Invoke(1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tytest
