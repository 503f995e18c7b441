// The per-frame step of all clip animations.
#include "runtime/anim/AnimationSystem.h"

#include "runtime/anim/Animation.h"
#include "runtime/time/Time.h"

namespace rt {

void AnimationSystem::AfterSequences(float dt) {
    // Ticking calls no game code, so the list cannot change underneath.
    for (Animation* a : animations_) a->Tick(a->useUnscaledTime ? Time::unscaledDeltaTime() : dt);
}

void AnimationSystem::Add(Animation& a) {
    if (a.systemIndex >= 0) return;
    a.systemIndex = static_cast<int>(animations_.size());
    animations_.push_back(&a);
}

void AnimationSystem::Remove(Animation& a) {
    if (a.systemIndex < 0) return;
    const auto i = static_cast<size_t>(a.systemIndex);
    animations_[i] = animations_.back();
    animations_[i]->systemIndex = static_cast<int>(i);
    animations_.pop_back();
    a.systemIndex = -1;
}

}  // namespace rt
