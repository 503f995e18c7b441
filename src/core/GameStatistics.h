// The player's statistics across runs: counts and sums kept in the preference store under
// "stats." keys (none of the game's own keys has a dot). Play adds to them often (a jump each
// second), so additions gather in memory and reach the store at Flush: every few seconds, when
// a run ends and when the game quits. Reads see the stored value plus what is waiting.
#pragma once

#include <string>
#include <string_view>

class GameStatistics {
public:
    // The counters.
    static constexpr const char* kJumps = "jumps";
    static constexpr const char* kPotions = "potions";
    static constexpr const char* kCoinsEarned = "coins_earned";
    static constexpr const char* kCoinsSpent = "coins_spent";
    static constexpr const char* kBossesBeaten = "bosses_beaten";
    static constexpr const char* kTimePlayed = "time_played";  // seconds of climbing, pauses left out
    static constexpr const char* kRuns = "runs";
    static constexpr const char* kDeathsRock = "deaths_rock";
    static constexpr const char* kDeathsLava = "deaths_lava";
    static constexpr const char* kDeathsFall = "deaths_fall";

    static void Add(std::string_view counter, float amount = 1.f);
    static float Get(std::string_view counter);

    // The best climbed height of a mode (a scene's name); true when `height` beats it.
    static float BestHeight(std::string_view mode);
    static bool OfferHeight(std::string_view mode, float height);

    // Writes what has gathered.
    static void Flush();
    static std::string StoredKey(std::string_view counter);
};
