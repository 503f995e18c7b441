// Unlocks a level (or, with 17, completes the story) when its object is first shown.
#pragma once

#include "runtime/scene/Component.h"

class UpdateLevels : public rt::Component {
public:
    int m_LevelToUnlock = 0;

    void Start() override;
    // 1 to 16: "Level<n>" = 1; 17: "StoryModeCompleted" = 1; anything else: nothing.
    static void UnlockLevel(int level);
};
