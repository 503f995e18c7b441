// Removes its object once the climb has left it more than DieDistance below the best height.
#pragma once

#include "runtime/scene/Component.h"

class DieAtADistance : public rt::Component {
public:
    float DieDistance = 50.f;

    void Update() override;
};
