// Blinking renderers.
#include "core/FlashObject.h"

#include "core/GameSettings.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>

namespace {
const bool registered = rt::RegisterComponent<FlashObject>("FlashObject")
                            .Field("FrequencyStart", &FlashObject::FrequencyStart)
                            .Field("FrequencyInc", &FlashObject::FrequencyInc)
                            .Field("Duration", &FlashObject::Duration)
                            .Field("IsFlashing", &FlashObject::IsFlashing)
                            .Done();
constexpr float kCalmToggle = 0.25f;
}

FlashObject::FlashObject(const FlashObject& other)
    : Component(other),
      FrequencyStart(other.FrequencyStart),
      FrequencyInc(other.FrequencyInc),
      Duration(other.Duration) {}

void FlashObject::DoFlash(bool toEnd, rt::Renderer* obj) {
    // Set first: a flash with no duration ends inside the start call and clears it again.
    IsFlashing = true;
    StartSequence(Flash(toEnd, obj));
}

rt::Co FlashObject::Flash(bool toEnd, rt::Ref<rt::Renderer> obj) {
    float delay = 1.f / FrequencyStart;
    float frequency = FrequencyStart;
    float totalTimer = 0.f;
    float flashTimer = delay;  // the first toggle comes in the first frame
    for (;;) {
        if (!obj) {
            IsFlashing = false;
            co_return;
        }
        if (totalTimer >= Duration) {
            obj->SetEnabled(toEnd);
            IsFlashing = false;
            co_return;
        }
        const float dt = rt::Time::deltaTime();
        totalTimer += dt;
        flashTimer += dt;
        if (flashTimer >= delay) {
            flashTimer = 0.f;
            // Speeds up on the toggle that moves away from the end state; with reduced flashing it
            // toggles four times a second throughout.
            if (obj->enabled() != toEnd) {
                frequency += FrequencyInc;
                delay = 1.f / frequency;
            }
            if (GameSettings::On("reduced_flashing")) delay = std::max(delay, kCalmToggle);
            obj->SetEnabled(!obj->enabled());
        }
        auto next = rt::NextFrame();
        co_await next;
    }
}
