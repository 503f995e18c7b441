// Removes its object m_Time seconds of game time after its first frame.
#pragma once

#include "runtime/scene/Component.h"

class WaitToDestroy : public rt::Component {
public:
    float m_Time = 0.f;

    void Start() override;
};
