// The achievement of the first world's dragon: Dragon Slayer.
#pragma once

#include "social/AchievementDragonBase.h"

class AchievementDragon1 : public AchievementDragonBase {
protected:
    Achievement BuildAchievement() const override { return Achievement::FromCatalogue(AchievementNumber::DragonSlayer); }
};
