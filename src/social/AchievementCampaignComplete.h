// Marks the campaign as beaten: the scene that carries it activates the achievement at its set-up.
#pragma once

#include "runtime/scene/Component.h"
#include "social/Achievement.h"

class AchievementCampaignComplete : public rt::Component {
public:
    Achievement achievementBeatCampaignMode = Achievement::FromCatalogue(AchievementNumber::CampaignModeBeated);

    AchievementCampaignComplete() = default;
    // A copy builds its own record rather than taking the original's activation state.
    AchievementCampaignComplete(const AchievementCampaignComplete& other) : rt::Component(other) {}

    void Start() override { achievementBeatCampaignMode.ActivateAchievement(); }
};
