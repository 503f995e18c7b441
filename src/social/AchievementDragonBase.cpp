// The dragon achievement's activation.
#include "social/AchievementDragonBase.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the base with its unlock method callable by name, and forwards that call to the record
// made in Start. Repeated calls log once, as the record remembers its report.
const bool registered = rt::RegisterComponent<AchievementDragonBase>("AchievementDragonBase")
                            .Method("UnlockDragonAchievement", &AchievementDragonBase::UnlockDragonAchievement)
                            .Done();
}  // namespace

void AchievementDragonBase::UnlockDragonAchievement() {
    if (dragonAchievement) dragonAchievement->ActivateAchievement();
}
