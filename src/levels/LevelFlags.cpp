// The story levels' unlock flags in the preference store.
#include "levels/LevelFlags.h"

#include "runtime/prefs/Prefs.h"

namespace LevelFlags {

std::string Key(int level) { return "Level" + std::to_string(level); }

bool IsUnlocked(int level) { return rt::Prefs::GetInt(Key(level), 0) == 1; }

void Unlock(int level) {
    if (level >= 1 && level <= kLevels) rt::Prefs::SetInt(Key(level), 1);
}

void CompleteStory() { rt::Prefs::SetInt(kStoryModeCompleted, 1); }

}  // namespace LevelFlags
