// Pausing and resuming play.
#pragma once

#include "runtime/scene/Component.h"

class PauseButton : public rt::Component {
public:
    static inline bool IsPaused = false;
    // The frame's delta time at the moment of pausing.
    static inline float PrevDelta = 0.f;
};
