// The process-wide queue of achievement records (kept for a game service; nothing drains it yet).
#pragma once

#include "social/Achievement.h"

#include <deque>

class AchievementManager {
public:
    std::deque<Achievement> achievementQueue;

    // Created on first use, kept for the process.
    static AchievementManager& Instance();

    void RegisterAchivement(const Achievement& achievement) { achievementQueue.push_back(achievement); }
    void ActivateAchievement() {}

private:
    AchievementManager() = default;
    static AchievementManager* mInstance;
};
