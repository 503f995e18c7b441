// Statistics over the preference store, with additions gathered in memory.
#include "core/GameStatistics.h"

#include "runtime/prefs/Prefs.h"

#include <cmath>
#include <map>

namespace {

struct Pending {
    // The store the additions belong to: a store replaced meanwhile (a replay's copy, a test's
    // fresh one) never receives another's counts.
    const rt::PrefStore* store = nullptr;
    struct Entry {
        float add = 0.f;
        std::string key;  // in the store, made once
    };
    std::map<std::string, Entry, std::less<>> adds;  // by counter
};

Pending& P() {
    static Pending p;
    const rt::PrefStore* now = &rt::Prefs::Current();
    if (p.store != now) {
        p.store = now;
        p.adds.clear();
    }
    return p;
}

float Stored(std::string_view key) {
    const float v = rt::Prefs::GetFloat(key, 0.f);
    return std::isfinite(v) && v > 0.f ? v : 0.f;
}

}  // namespace

std::string GameStatistics::StoredKey(std::string_view counter) { return "stats." + std::string(counter); }

void GameStatistics::Add(std::string_view counter, float amount) {
    if (!std::isfinite(amount) || amount <= 0.f) return;
    auto& adds = P().adds;
    // Found without building a key: play adds every frame and allocates nothing once a counter is in.
    if (auto it = adds.find(counter); it != adds.end()) it->second.add += amount;
    else adds.emplace(std::string(counter), Pending::Entry{amount, StoredKey(counter)});
}

float GameStatistics::Get(std::string_view counter) {
    Pending& p = P();
    const auto it = p.adds.find(counter);
    return Stored(StoredKey(counter)) + (it == p.adds.end() ? 0.f : it->second.add);
}

float GameStatistics::BestHeight(std::string_view mode) { return Stored("stats.best_height." + std::string(mode)); }

bool GameStatistics::OfferHeight(std::string_view mode, float height) {
    if (!std::isfinite(height) || height <= BestHeight(mode)) return false;
    rt::Prefs::SetFloat("stats.best_height." + std::string(mode), height);
    return true;
}

void GameStatistics::Flush() {
    Pending& p = P();
    for (auto& [counter, e] : p.adds) {
        if (e.add <= 0.f) continue;
        rt::Prefs::SetFloat(e.key, Stored(e.key) + e.add);
        e.add = 0.f;  // the entry stays, so the next additions need no allocation
    }
}
