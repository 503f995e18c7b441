// Test entry point: GoogleTest with the runtime's console log kept quiet (captures still record).
#include <gtest/gtest.h>

#include "runtime/log/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    rt::Log::SetQuiet(getenv("QUENDRAL_TEST_LOG") == nullptr);
    return RUN_ALL_TESTS();
}
