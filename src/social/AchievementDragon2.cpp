// Registration of AchievementDragon2.
#include "social/AchievementDragon2.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the second dragon's component at static initialisation, linked to the base that
// registers UnlockDragonAchievement.
const bool registered =
    rt::RegisterComponent<AchievementDragon2>("AchievementDragon2").Base<AchievementDragonBase>().Done();
}  // namespace
