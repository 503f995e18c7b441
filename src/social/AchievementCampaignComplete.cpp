// Registration of AchievementCampaignComplete.
#include "social/AchievementCampaignComplete.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the component by name during static initialisation; the constant exists to run that
// call.
const bool registered = rt::RegisterComponent<AchievementCampaignComplete>("AchievementCampaignComplete").Done();
}  // namespace
