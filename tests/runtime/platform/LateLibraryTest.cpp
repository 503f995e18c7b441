// Libraries opened on first use: their functions are found and called; a missing library or
// function gives none and says which.
#include "runtime/platform/LateLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LateLibrary, FindsFunctionsAndNamesWhatIsMissing) {
    rt::LateLibrary math("libm.so.6");
    const auto cosine = math.Get<double(double)>("cos");
    ASSERT_NE(cosine, nullptr) << math.error();
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(math.ok());
    EXPECT_EQ(math.Get<void()>("quendral_no_such_function"), nullptr);
    EXPECT_FALSE(math.ok());
    EXPECT_NE(math.error().find("quendral_no_such_function"), std::string::npos) << math.error();

    rt::LateLibrary absent("libquendral-absent.so.7");
    EXPECT_FALSE(absent.ok());
    EXPECT_EQ(absent.Get<double(double)>("cos"), nullptr);
    EXPECT_NE(absent.error().find("libquendral-absent.so.7"), std::string::npos) << absent.error();
}

}  // namespace
