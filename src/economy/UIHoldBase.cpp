// Hold-to-repeat with a growing step.
#include "economy/UIHoldBase.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// OnPress starts or stops the hold, and Update turns held time into DoAction calls with a doubling
// step.
const bool registered = rt::RegisterComponent<UIHoldBase>("UIHoldBase").Method("OnPress", &UIHoldBase::OnPress).Done();
}

void UIHoldBase::OnPress(bool pressed) {
    valueIncrement = 1.f;
    beingPressed = pressed;
    // Armed on the press, so the step first doubles one full gap later: 1, then 2, then 4.
    incrementGap.activateTimer();
}

void UIHoldBase::Update() {
    if (!beingPressed) return;
    if (incrementGap.checkTimer()) {
        incrementGap.activateTimer();
        valueIncrement *= 2.f;
    }
    if (incrementDelay.checkTimer()) {
        incrementDelay.activateTimer();
        DoAction();
    }
}
