// Detaches its object from its parent, keeping where it is, half a second of game time after it
// starts counting.
#pragma once

#include "runtime/scene/Component.h"

class PersistCharacterRotation : public rt::Component {
public:
    float m_Timer = 0.f;

    void Update() override;
};
