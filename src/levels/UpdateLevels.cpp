// Level unlocking from the end screens.
#include "levels/UpdateLevels.h"

#include "levels/LevelFlags.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Passes the level number from the component's field to a static function that needs no instance.
const bool registered =
    rt::RegisterComponent<UpdateLevels>("UpdateLevels").Field("m_LevelToUnlock", &UpdateLevels::m_LevelToUnlock).Done();
}

void UpdateLevels::Start() { UnlockLevel(m_LevelToUnlock); }

void UpdateLevels::UnlockLevel(int level) {
    // The story's number is one past the last level, so it shifts if kLevels changes.
    if (level == LevelFlags::kLevels + 1)
        LevelFlags::CompleteStory();
    else
        LevelFlags::Unlock(level);
}
