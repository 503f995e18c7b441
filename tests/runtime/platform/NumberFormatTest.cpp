// Numbers in the device's format: written with its decimal mark, read back whichever mark they carry,
// and nothing but a whole number accepted.
#include "runtime/platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Formats floats and parses text while a static decimal separator override is switched between dot
// and comma. Each test sets the override before it calls General or ParseFloat, and the fixture's
// destructor clears it. The last test joins both halves by feeding General's output back into
// ParseFloat under every pairing of the two marks.
class NumberFormatTest : public ::testing::Test {
protected:
    // The override outlives the test that set it, so without this the last mark would leak into
    // later tests of the same process.
    ~NumberFormatTest() override { rt::NumberFormat::OverrideDecimalSeparator(std::nullopt); }
};

TEST_F(NumberFormatTest, TheGeneralFormatUsesTheDevicesDecimalMark) {
    // 1/3 is cut to seven digits, negative zero loses its sign, and texts without a fraction, such
    // as 1e-05, are the same under both marks.
    const struct {
        float value;
        const char* dot;
        const char* comma;
    } cases[] = {{0.5f, "0.5", "0,5"},           {1.f, "1", "1"},          {0.f, "0", "0"},
                 {-0.f, "0", "0"},               {0.25f, "0.25", "0,25"},  {1.f / 3.f, "0.3333333", "0,3333333"},
                 {1e-5f, "1e-05", "1e-05"},      {123456.f, "123456", "123456"}, {-2.5f, "-2.5", "-2,5"}};
    for (const auto& c : cases) {
        rt::NumberFormat::OverrideDecimalSeparator('.');
        EXPECT_EQ(rt::NumberFormat::General(c.value), c.dot);
        rt::NumberFormat::OverrideDecimalSeparator(',');
        EXPECT_EQ(rt::NumberFormat::General(c.value), c.comma);
    }
}

TEST_F(NumberFormatTest, ParsingTakesEitherMarkAndRefusesEverythingElse) {
    for (char device : {'.', ','}) {
        rt::NumberFormat::OverrideDecimalSeparator(device);
        EXPECT_EQ(rt::NumberFormat::ParseFloat("0.5"), 0.5f);
        EXPECT_EQ(rt::NumberFormat::ParseFloat("0,5"), 0.5f);
        EXPECT_EQ(rt::NumberFormat::ParseFloat("-2,5"), -2.5f);
        EXPECT_EQ(rt::NumberFormat::ParseFloat("1e-05"), 1e-5f);
        EXPECT_EQ(rt::NumberFormat::ParseFloat("7"), 7.f);
        // A strtof-style parse would accept the leading space, nan, inf and 0x10; 1e99 is beyond a
        // float's range of about 3.4e38.
        for (const char* bad : {"", " 1", "1 ", "1.2.3", "0,5,5", "abc", "nan", "inf", "-inf", "1e99", "0x10", "+"})
            EXPECT_EQ(rt::NumberFormat::ParseFloat(bad), std::nullopt) << '"' << bad << '"';
        EXPECT_EQ(rt::NumberFormat::ParseFloat(std::string(200, '1')), std::nullopt) << "absurdly long";
    }
}

TEST_F(NumberFormatTest, EveryValueWrittenReadsBackUnderBothMarks) {
    for (char writer : {'.', ','})
        for (char reader : {'.', ','})
            for (float v : {0.f, 1.f, 0.2f, 0.4f, 0.6f, 0.5019608f, 1.f / 3.f, 0.9999999f, 1e-6f}) {
                rt::NumberFormat::OverrideDecimalSeparator(writer);
                const std::string text = rt::NumberFormat::General(v);
                rt::NumberFormat::OverrideDecimalSeparator(reader);
                const std::optional<float> back = rt::NumberFormat::ParseFloat(text);
                // Stops here on an empty result, because the next check dereferences it.
                ASSERT_TRUE(back) << text;
                EXPECT_NEAR(*back, v, 1e-6f * std::max(1.f, v)) << text;
            }
}

}  // namespace
