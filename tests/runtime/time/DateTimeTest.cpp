// Calendar ticks, clamped arithmetic, and conversion through the device's time zone.
#include "runtime/time/DateTime.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

using rt::DateTime;

// Dereferences the result without checking it, so it is for valid dates; out-of-range fields must
// go to FromCivil directly. The time defaults to midnight.
rt::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return *DateTime::FromCivil(y, mo, d, h, mi, s); }

TEST(DateTimeTest, CivilDatesCountTicksFromYearOne) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
    };
    // The leap-day row lies 59 days and 45,015 seconds after the row before it, which at
    // 10,000,000 ticks a second is the difference between the two numbers. The last row is the
    // start of the calendar's final second, TicksPerSecond - 1 short of the largest value.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 0, DateTime::TicksPerDay},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2024, 1, 1, 0, 0, 0, 638'396'640'000'000'000},
        {2024, 2, 29, 12, 30, 15, 638'448'066'150'000'000},
        {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - (DateTime::TicksPerSecond - 1)},
    };
    for (const Case& c : cases) {
        const auto date = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // Stops the test on a refused date, because the next line dereferences it.
        ASSERT_TRUE(date) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(date->Ticks(), c.ticks) << date->ToString();
    }
    EXPECT_EQ(At(2024, 2, 29, 12, 30, 15).ToString(), "2024-02-29 12:30:15");
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
}

TEST(DateTimeTest, RejectsFieldsOutOfRange) {
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29));
    // 1900 is divisible by 100 but not by 400 and so has no 29 February, while 2000 is divisible
    // by 400 and has one.
    EXPECT_FALSE(DateTime::FromCivil(1900, 2, 29));
    EXPECT_TRUE(DateTime::FromCivil(2000, 2, 29));
    EXPECT_FALSE(DateTime::FromCivil(0, 1, 1));
    EXPECT_FALSE(DateTime::FromCivil(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromCivil(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromCivil(2024, 4, 31));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 0, 60));
}

TEST(DateTimeTest, AddSecondsStaysInsideTheCalendar) {
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(7200.0 * 4), At(2024, 1, 1, 8));
    // 500 seconds are 8 min 20 s, so going back from midnight crosses day, month and year at once
    // and lands on 23:51:40.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-500.0), At(2023, 12, 31, 23, 51, 40));
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(0.25).Ticks() - At(2024, 1, 1).Ticks(), DateTime::TicksPerSecond / 4);
    EXPECT_EQ(At(1, 1, 1, 0, 0, 5).AddSeconds(-10.0), DateTime::MinValue());
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 50).AddSeconds(60.0), DateTime::MaxValue());
    // So many seconds exceed what a 64-bit tick count can hold, so the result has to be clamped to
    // the end of the calendar instead of wrapping round.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-1e300), DateTime::MinValue());
    EXPECT_DOUBLE_EQ(At(2024, 1, 2).SecondsSince(At(2024, 1, 1)), 86400.0);
}

TEST(DateTimeTest, ConvertsThroughTheZoneOfTheInstant) {
    ScopedTimeZone zone(kCentralEurope);
    struct Case {
        DateTime local;
        DateTime utc;
    };
    // The year-one row needs the standard offset of one hour far before 1970, and its UTC side is
    // the very first tick of the calendar.
    const Case cases[] = {
        {At(2024, 1, 15, 12), At(2024, 1, 15, 11)},  // winter: one hour ahead
        {At(2024, 7, 15, 12), At(2024, 7, 15, 10)},  // summer: two hours ahead
        {At(1, 1, 1, 1), At(1, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::LocalToUtc(c.local), c.utc) << c.local.ToString();
        EXPECT_EQ(DateTime::UtcToLocal(c.utc), c.local) << c.utc.ToString();
    }
    // 2024-03-31 02:30 never happened (clocks went from 02:00 to 03:00): read with winter's offset.
    EXPECT_EQ(DateTime::LocalToUtc(At(2024, 3, 31, 2, 30)), At(2024, 3, 31, 1, 30));
    // 2024-10-27 02:30 happened twice: the later, standard-time instant.
    EXPECT_EQ(DateTime::LocalToUtc(At(2024, 10, 27, 2, 30)), At(2024, 10, 27, 1, 30));
}

TEST(DateTimeTest, LocalNowIsTheUtcClockShiftedByTheZone) {
    // In a POSIX zone string the offset is what must be added to local time to reach UTC, so -5:30
    // means a clock 5.5 hours ahead.
    ScopedTimeZone zone("<+0530>-5:30");
    const DateTime utc = DateTime::UtcNow();
    const DateTime local = DateTime::Now();
    // The two clocks are read one after the other, so a few seconds of slack are allowed around
    // the 19,800 of the offset.
    EXPECT_NEAR(local.SecondsSince(utc), 5.5 * 3600, 5.0);
}

}  // namespace
