// Unlocks a level when a button or an animation event of the scene asks.
#pragma once

#include "runtime/scene/Component.h"

class LevelUnlocker : public rt::Component {
public:
    // 1 to 16 only.
    void UnlockLevel(int level);
};
