// A hold-to-turn control of the avatar on a menu screen: while held, its target turns about its
// own up axis. Before the first frame it removes the model of the gender that was not chosen.
#pragma once

#include "runtime/scene/Component.h"

class CharacterRotation : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Target;
    bool m_TurnRight = true;
    float m_RotateSpeed = 0.f;  // degrees per second
    bool m_IsPressed = false;

    void Start() override;
    void FixedUpdate() override;

    // Bound to the control's press (true) and release (false).
    void OnPress(bool isPressed) { m_IsPressed = isPressed; }
};
