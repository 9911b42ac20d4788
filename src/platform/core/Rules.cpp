/*
 * Records which thread is the main one, answers checks against it, and aborts the program when a
 * rule is broken.
 */
#include "platform/core/Rules.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace ty::detail {

namespace {
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

void RuleBroken(const char* rule, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine rule broken: %s\n", file, line, rule);
    std::fflush(stderr);
    std::abort();
}

void ClaimMainThread() {
    std::thread::id none{};
    // Succeeds only while no thread is recorded, so the first claim stands.
    g_mainThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool OnMainThread() {
    const std::thread::id main = g_mainThread.load();
    // Until a claim is made, every thread passes.
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

}  // namespace ty::detail
