#pragma once
// Holds the services' shared thread until Open, so a continuation attached right after the call
// that started the work is attached before the work can end (and then runs where it ends).
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/services/ServiceThread.h"

namespace ty::test {

class ServiceGate {
public:
    ServiceGate() {
        ServiceThread::Shared().Post([open = open_] {
            while (!open->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    ~ServiceGate() { Open(); }
    void Open() { *open_ = true; }

private:
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace ty::test
