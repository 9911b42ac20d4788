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
    // The frame keeps the queue shut except just after it has polled input, so posted work sees
    // this frame's input and comes before every component's callbacks (asserted in debug and
    // sanitizer builds). Open outside frames.
    static void SetDrainOpen(bool open);
};

}  // namespace ty
