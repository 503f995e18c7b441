// The pause flag read by the potion button and the drop spawners.
#pragma once

#include "runtime/scene/Component.h"

class Pause : public rt::Component {
public:
    static inline bool m_IsPaused = false;
};
