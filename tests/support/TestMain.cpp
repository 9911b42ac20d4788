#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what was logged; the program itself keeps no lines in memory.
    ty::Log::SetCapture(true);
    return RUN_ALL_TESTS();
}
