// The roof of a level: reaching it completes the level.
#pragma once

#include "runtime/scene/Component.h"

class LevelEndTrigger : public rt::Component {
public:
    // Set when the level is won (also by the dragon's death); never stored.
    static inline bool LevelComplete = false;
};
