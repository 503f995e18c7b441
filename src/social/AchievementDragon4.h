// The achievement of the last dragon: beating it completes the campaign.
#pragma once

#include "social/AchievementDragonBase.h"

class AchievementDragon4 : public AchievementDragonBase {
protected:
    Achievement BuildAchievement() const override { return Achievement::FromCatalogue(AchievementNumber::CampaignModeBeated); }
};
