// Blinks a renderer at a rising frequency for a while and leaves it shown or hidden.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Renderer;
}

class FlashObject : public rt::Component {
public:
    float FrequencyStart = 10.f;  // toggles per second
    float FrequencyInc = 1.f;     // added once per blink
    float Duration = 4.f;         // seconds
    bool IsFlashing = false;

    FlashObject() = default;
    // A copy runs no flash.
    FlashObject(const FlashObject& other);

    // Blinks `obj` for Duration seconds, then leaves it shown when `toEnd` is true, hidden when false.
    void DoFlash(bool toEnd, rt::Renderer* obj);
    rt::Co Flash(bool toEnd, rt::Ref<rt::Renderer> obj);
};
