// On the avatar's model: drives its clips from the avatar's state.
#pragma once

#include "runtime/scene/Component.h"

class PlayerEntity;
namespace rt {
class Animation;
}

class AnimationController : public rt::Component {
public:
    float fallingAnimationSpeed = 1.f;
    float floatAnimationSpeed = 1.f;
    float flyingidleAnimationSpeed = 1.f;
    float idleAnimationSpeed = 1.f;
    float jumpAnimationSpeed = 1.f;
    rt::Ref<PlayerEntity> pe;

    void Start() override;
    void Update() override;

private:
    rt::Ref<rt::Animation> anim_;
};
