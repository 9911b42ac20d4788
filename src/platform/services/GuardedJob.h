#pragma once
// A service job that throws must not take its thread (and every later job) down with it.
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Log.h"

namespace ty {

inline void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("service thread: ") + e.what());
    }
}

}  // namespace ty
