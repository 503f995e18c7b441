// Test entry point: GoogleTest with the runtime's console log kept quiet (captures still record).
#include <gtest/gtest.h>

#include "runtime/log/Log.h"

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No test reaches beyond this machine or opens a browser; the network tests ask for a local
    // server on purpose. The games that tests start inherit both.
    setenv("QUENDRAL_SETTING_NETWORK", "off", 0);
    setenv("QUENDRAL_SETTING_OPEN_URLS", "off", 0);
    rt::Log::SetQuiet(getenv("QUENDRAL_TEST_LOG") == nullptr);
    return RUN_ALL_TESTS();
}
