// Registration of AchievementDragon1.
#include "social/AchievementDragon1.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the component during static initialisation, with AchievementDragonBase, which carries
// UnlockDragonAchievement, as its base.
const bool registered =
    rt::RegisterComponent<AchievementDragon1>("AchievementDragon1").Base<AchievementDragonBase>().Done();
}  // namespace
