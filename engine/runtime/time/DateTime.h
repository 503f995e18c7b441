// Calendar date-times as 100-nanosecond ticks since 0001-01-01 00:00:00, the device's local and
// UTC clocks, and conversion between UTC and the device's time zone.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// The value does not say whether it is local or UTC; callers keep the two apart. Valid values lie
// in [MinValue, MaxValue]; conversions may step outside (year 1 shifted by a zone), and callers that
// store or compare such values check IsValid().
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    // Proleptic Gregorian calendar; nullopt for a field out of range.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr bool IsValid() const { return ticks_ >= 0 && ticks_ <= MaxTicks; }
    // `seconds` later (earlier when negative), rounded to the nearest tick and held in the valid range.
    DateTime AddSeconds(double seconds) const;
    // (this - earlier) in seconds.
    double SecondsSince(DateTime earlier) const;
    // "2024-03-31 02:30:00" (fraction of a second dropped); for log lines and test messages.
    std::string ToString() const;

    // The device's clocks.
    static DateTime UtcNow();
    static DateTime Now();
    // The device's time-zone rules at that instant (summer time included).
    static DateTime UtcToLocal(DateTime utc);
    static DateTime LocalToUtc(DateTime local);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace rt
