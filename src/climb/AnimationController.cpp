// The model's clip choice.
#include "climb/AnimationController.h"

#include "climb/PlayerEntity.h"
#include "runtime/anim/Animation.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start finds the PlayerEntity on the parent and the Animation on this object, sets clip speeds
// and wrap modes, and starts the falling clip. Update then reads the avatar's state each frame and
// fades to the matching clip.
const bool registered = rt::RegisterComponent<AnimationController>("AnimationController")
                            .Field("fallingAnimationSpeed", &AnimationController::fallingAnimationSpeed)
                            .Field("floatAnimationSpeed", &AnimationController::floatAnimationSpeed)
                            .Field("flyingidleAnimationSpeed", &AnimationController::flyingidleAnimationSpeed)
                            .Field("idleAnimationSpeed", &AnimationController::idleAnimationSpeed)
                            .Field("jumpAnimationSpeed", &AnimationController::jumpAnimationSpeed)
                            .Done();
}

void AnimationController::Start() {
    // Without a parent, pe keeps whatever it already held.
    if (rt::Transform* parent = transform().parent()) pe = parent->gameObject().GetComponent<PlayerEntity>();
    anim_ = GetComponent<rt::Animation>();
    if (!anim_) return;
    const std::pair<const char*, float> loops[] = {{"falling", fallingAnimationSpeed},
                                                   {"float", floatAnimationSpeed},
                                                   {"flyingidle", flyingidleAnimationSpeed},
                                                   {"idle", idleAnimationSpeed}};
    // A clip the model lacks is skipped, so models with fewer clips still work.
    for (const auto& [clip, speed] : loops)
        if (rt::AnimationState* s = anim_->State(clip)) {
            s->speed = speed;
            s->wrapMode = rt::WrapMode::Loop;
        }
    // Jump is kept out of the loop list because it plays once for each push rather than repeating.
    if (rt::AnimationState* s = anim_->State("jump")) {
        s->speed = jumpAnimationSpeed;
        s->wrapMode = rt::WrapMode::Once;
    }
    anim_->Play("falling");
}

void AnimationController::Update() {
    // Either reference may be unset after Start, and both are needed below.
    if (!pe || !anim_) return;
    // The order is the priority, since states can overlap: a doomed avatar that is also falling
    // gets the death clip, and a dash hides a fall. When no test holds, no fade is asked for and
    // the current clip carries on.
    if (pe->IsDoomed)
        anim_->CrossFade("death_DURING", 0.3f);
    else if (pe->isDashing)
        anim_->CrossFade("float", 0.2f);
    else if (pe->IsFalling())
        anim_->CrossFade("falling", 0.2f);
    else if (pe->IsPushingGround())
        anim_->CrossFade("jump", 0.02f);
    else if (pe->IsJumping())
        anim_->CrossFade("flyingidle", 0.2f);
}
