#pragma once
// Work posted from other threads (network, simulated ad SDKs) runs on the main thread at the
// start of the next frame, in posting order. Post is thread-safe; everything else is main-thread.
#include <functional>
#include <mutex>
#include <vector>

namespace ty {

class MainThreadQueue {
public:
    static void Post(std::function<void()> fn);
    // Runs everything posted so far (work posted while draining runs next frame).
    static void Drain();
    static size_t pending();
};

}  // namespace ty
