// Raises an authored event once, in the first frame in which its animation is not playing.
#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Event.h"

namespace rt {
class Animation;
}

class EventAtEndOfAnimation : public rt::Component {
public:
    rt::Ref<rt::Animation> animation;  // optional: without one the event never fires
    rt::Event onAnimationEnd;
    bool fired = false;

    EventAtEndOfAnimation() = default;
    // A copy keeps the authored calls and has not fired.
    EventAtEndOfAnimation(const EventAtEndOfAnimation& other)
        : Component(other), animation(other.animation), onAnimationEnd(other.onAnimationEnd) {}

    void Update() override;
};
