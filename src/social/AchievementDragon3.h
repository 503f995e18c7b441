// The achievement of the third world's dragon: Dragon Slayer3.
#pragma once

#include "social/AchievementDragonBase.h"

class AchievementDragon3 : public AchievementDragonBase {
protected:
    Achievement BuildAchievement() const override { return Achievement::FromCatalogue(AchievementNumber::DragonSlayer3); }
};
