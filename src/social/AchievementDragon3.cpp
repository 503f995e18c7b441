// Registration of AchievementDragon3.
#include "social/AchievementDragon3.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the third dragon's component at static initialisation; its callable method is
// registered on the base.
const bool registered =
    rt::RegisterComponent<AchievementDragon3>("AchievementDragon3").Base<AchievementDragonBase>().Done();
}  // namespace
