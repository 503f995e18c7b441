// The achievement display's frame step.
#include "social/DisplayAchievement.h"

#include "runtime/scene/TypeRegistry.h"
#include "social/AchievementManager.h"

namespace {
// Registers the component, whose Update calls Instance() for its side effect of creating the
// manager and ignores the result.
const bool registered = rt::RegisterComponent<DisplayAchievement>("DisplayAchievement").Done();
}  // namespace

void DisplayAchievement::Update() { AchievementManager::Instance(); }
