// Base of the bank panels' plus and minus buttons: while held, the step is applied about every
// 0.08 s of game time and doubles at every gap (0.3 s unless a button says otherwise); a new press
// starts again at 1.
#pragma once

#include "core/Timer.h"
#include "runtime/scene/Component.h"

class UIHoldBase : public rt::Component {
public:
    bool beingPressed = false;
    float valueIncrement = 1.f;
    Timer incrementGap{Timer::TimerType::Scalable, 0.3f};
    Timer incrementDelay{Timer::TimerType::Scalable, 0.08f};

    UIHoldBase() = default;
    explicit UIHoldBase(float gapSeconds) : incrementGap(Timer::TimerType::Scalable, gapSeconds) {}

    void Update() override;

    // Bound to the button's press (true) and release (false).
    void OnPress(bool pressed);
    float GetIncrement() const { return valueIncrement; }

protected:
    // Applies the current step once.
    virtual void DoAction() = 0;
};
