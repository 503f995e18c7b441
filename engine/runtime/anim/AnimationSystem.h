// Runs every enabled Animation once a frame, after the timed sequences and before LateUpdate.
#pragma once

#include "runtime/scene/Engine.h"

#include <vector>

namespace rt {

class Animation;

class AnimationSystem : public System {
public:
    void AfterSequences(float dt) override;
    static constexpr SystemPlace kPlace = SystemPlace::Animation;

    void Add(Animation& animation);
    void Remove(Animation& animation);
    int count() const { return static_cast<int>(animations_.size()); }

private:
    std::vector<Animation*> animations_;
};

}  // namespace rt
