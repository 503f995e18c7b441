// Shows a target's remaining hit points as the width of a bar (its local x scale); the bar goes
// when they reach none.
#pragma once

#include "runtime/scene/Component.h"

class AttackableTarget;

class HealthBar : public rt::Component {
public:
    rt::Ref<AttackableTarget> ToRepresent;
    float m_originalHealth = 0.f;
    float m_originalScale = 1.f;

    void Start() override;
    void Update() override;
};
