// The end-of-animation event.
#include "core/EventAtEndOfAnimation.h"

#include "runtime/anim/Animation.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<EventAtEndOfAnimation>("EventAtEndOfAnimation")
                            .Field("animation", &EventAtEndOfAnimation::animation)
                            .Field("onAnimationEnd", &EventAtEndOfAnimation::onAnimationEnd)
                            .Done();
}

void EventAtEndOfAnimation::Update() {
    if (fired || !animation || animation->isPlaying()) return;
    // Set before Invoke: should a call raised by the event lead back into Update, the guard above
    // returns at once instead of raising the event a second time.
    fired = true;
    onAnimationEnd.Invoke();
}
