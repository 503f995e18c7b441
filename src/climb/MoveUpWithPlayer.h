// Lifts its object with the climb's best height, keeping its height offset (spawners, volumes).
#pragma once

#include "runtime/scene/Component.h"

class MoveUpWithPlayer : public rt::Component {
public:
    bool MaintainOffset = true;
    bool isActive = true;
    float m_offset = 0.f;

    void Start() override;
    void Update() override;
};
