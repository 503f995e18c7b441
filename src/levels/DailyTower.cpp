// Seeds from dates.
#include "levels/DailyTower.h"

#include "runtime/time/DateTime.h"

#include <charconv>

std::string DailyTower::Today() { return rt::DateTime::Now().ToString().substr(0, 10); }

std::uint64_t DailyTower::SeedFor(int year, int month, int day) {
    // FNV-1a over the date's digits, then a splitmix finish so that neighbouring days differ in
    // every bit: the same number on every device, for as long as the game exists.
    std::uint64_t h = 0xcbf29ce484222325ull;
    const int parts[3] = {year, month, day};
    for (int part : parts)
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= static_cast<std::uint64_t>((static_cast<unsigned>(part) >> shift) & 0xffu);
            h *= 0x100000001b3ull;
        }
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

std::optional<std::uint64_t> DailyTower::SeedFor(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    const auto num = [&](size_t at, size_t len, int& out) {
        auto [p, ec] = std::from_chars(date.data() + at, date.data() + at + len, out);
        return ec == std::errc() && p == date.data() + at + len;
    };
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
    if (!rt::DateTime::FromCivil(y, m, d)) return std::nullopt;
    return SeedFor(y, m, d);
}
