// Level unlocking from the end screens.
#include "levels/UpdateLevels.h"

#include <string>

#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered =
    rt::RegisterComponent<UpdateLevels>("UpdateLevels").Field("m_LevelToUnlock", &UpdateLevels::m_LevelToUnlock).Done();
}

void UpdateLevels::Start() { UnlockLevel(m_LevelToUnlock); }

void UpdateLevels::UnlockLevel(int level) {
    if (level >= 1 && level <= 16)
        rt::Prefs::SetInt("Level" + std::to_string(level), 1);
    else if (level == 17)
        rt::Prefs::SetInt("StoryModeCompleted", 1);
}
