// Registration of AchievementDragon4.
#include "social/AchievementDragon4.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the last dragon's component at static initialisation, naming the base that holds its
// registered method.
const bool registered =
    rt::RegisterComponent<AchievementDragon4>("AchievementDragon4").Base<AchievementDragonBase>().Done();
}  // namespace
