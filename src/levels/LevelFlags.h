// The stored unlock flags of the story levels: "Level1" to "Level16" (1 = may be entered) and
// "StoryModeCompleted".
#pragma once

#include <string>

namespace LevelFlags {

constexpr int kLevels = 16;
constexpr const char* kStoryModeCompleted = "StoryModeCompleted";

// "Level" followed by the number in decimal.
std::string Key(int level);
bool IsUnlocked(int level);
// Levels 1 to 16 only; any other number changes nothing. A flag is never cleared here.
void Unlock(int level);
void CompleteStory();

}  // namespace LevelFlags
