// On the main camera: an avatar that stays below the bottom of the view for a while dies.
#pragma once

#include "runtime/scene/Component.h"

class OffScreenDeathDetector : public rt::Component {
public:
    float TimeTillDeath = 0.65f;
    float mTimer = 0.f;

    void Update() override;
};
