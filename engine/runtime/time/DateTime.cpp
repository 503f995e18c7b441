// Date-time arithmetic on ticks, and the device's clocks and time zone through the C library.
#include "runtime/time/DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace rt {
namespace {

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {era * 400 + yoe + (m <= 2), m, d};
}

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The device zone's offset from UTC, in seconds, at a UTC instant.
std::int64_t OffsetSecondsAt(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const int monthDays = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    if (day > monthDays || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t seconds = DaysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second;
    return DateTime(seconds * TicksPerSecond + UnixEpochTicks);
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    const double delta = std::round(seconds * static_cast<double>(TicksPerSecond));
    // Compared in double first so a huge delta cannot overflow the integer sum.
    const double target = static_cast<double>(ticks_) + delta;
    if (target <= 0.0) return MinValue();
    if (target >= static_cast<double>(MaxTicks)) return MaxValue();
    const std::int64_t result = ticks_ + static_cast<std::int64_t>(delta);
    return DateTime(std::clamp<std::int64_t>(result, 0, MaxTicks));
}

double DateTime::SecondsSince(DateTime earlier) const {
    return static_cast<double>(ticks_ - earlier.ticks_) / static_cast<double>(TicksPerSecond);
}

std::string DateTime::ToString() const {
    const std::int64_t totalSeconds = FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
    const std::int64_t days = FloorDiv(totalSeconds, 86'400);
    const std::int64_t rest = totalSeconds - days * 86'400;
    const Civil c = CivilFromDays(days);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02lld:%02lld:%02lld", static_cast<long long>(c.year), c.month,
                  c.day, static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return buf;
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    return DateTime(FloorDiv(nanos, 100) + UnixEpochTicks);
}

DateTime DateTime::Now() { return UtcToLocal(UtcNow()); }

DateTime DateTime::UtcToLocal(DateTime utc) { return DateTime(utc.ticks_ + OffsetSecondsAt(utc.ticks_) * TicksPerSecond); }

DateTime DateTime::LocalToUtc(DateTime local) {
    // The offsets in force around that wall-clock time: zone rules change at most once in two days.
    const std::array<std::int64_t, 3> candidates = {OffsetSecondsAt(local.ticks_ - TicksPerDay),
                                                    OffsetSecondsAt(local.ticks_),
                                                    OffsetSecondsAt(local.ticks_ + TicksPerDay)};
    std::optional<std::int64_t> chosen;
    std::int64_t smallest = candidates[0];
    for (std::int64_t offset : candidates) {
        smallest = std::min(smallest, offset);
        const std::int64_t utc = local.ticks_ - offset * TicksPerSecond;
        // A wall-clock time met twice (clocks set back) takes the later instant, standard time.
        if (OffsetSecondsAt(utc) == offset && (!chosen || offset < *chosen)) chosen = offset;
    }
    // A wall-clock time skipped when clocks moved forward reads with the offset before the move.
    return DateTime(local.ticks_ - chosen.value_or(smallest) * TicksPerSecond);
}

}  // namespace rt
