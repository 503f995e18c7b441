// The achievement of the second world's dragon: Dragon Slayer2.
#pragma once

#include "social/AchievementDragonBase.h"

class AchievementDragon2 : public AchievementDragonBase {
protected:
    Achievement BuildAchievement() const override { return Achievement::FromCatalogue(AchievementNumber::DragonSlayer2); }
};
