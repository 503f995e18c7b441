// The achievement manager's instance.
#include "social/AchievementManager.h"

// Backs the lazily made single instance: null until Instance() first allocates it.
AchievementManager* AchievementManager::mInstance = nullptr;

AchievementManager& AchievementManager::Instance() {
    if (!mInstance) mInstance = new AchievementManager();
    return *mInstance;
}
