// The daily tower: the endless climb seeded from the calendar date, so that every player meets
// the same tower on the same day and a new one the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DailyTower {
public:
    // "2025-03-07": the device's local date.
    static std::string Today();
    // The seed of a date's tower; nullopt for a date that is not "YYYY-MM-DD" or does not exist.
    static std::optional<std::uint64_t> SeedFor(std::string_view date);
    static std::uint64_t SeedFor(int year, int month, int day);
};
