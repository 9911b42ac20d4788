/*
 * Holds callbacks posted from any thread in one mutex-guarded list until the main thread swaps out
 * the whole list and runs it in posting order, with the lock released.
 */
#include "platform/core/MainThreadQueue.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Rules.h"

namespace ty {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
bool g_drainOpen = true;  // main thread only
}  // namespace

void MainThreadQueue::SetDrainOpen(bool open) { g_drainOpen = open; }

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    TY_RULE(detail::OnMainThread(), "the main-thread queue drains on the main thread");
    TY_RULE(g_drainOpen, "the main-thread queue drains after the frame's input, before its callbacks");
    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap, so a callback may call Post without deadlocking; what it
        // posts lands in the emptied g_pending and waits for the next Drain.
        std::lock_guard<std::mutex> lock(g_mutex);
        work.swap(g_pending);
    }
    for (auto& fn : work) {
        // Caught per callback, so one that throws does not stop those after it.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThreadQueue: ") + e.what());
        } catch (...) {
            Log::Error("MainThreadQueue: unknown exception");
        }
    }
}

size_t MainThreadQueue::pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pending.size();
}

}  // namespace ty
