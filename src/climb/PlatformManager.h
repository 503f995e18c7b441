// Tells every platform whether the avatar is coming down (platforms are live only then).
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Rigidbody;
}

class PlatformManager : public rt::Component {
public:
    rt::Ref<rt::Rigidbody> Player;

    static PlatformManager* Instance() { return mInstance.get(); }
    bool IsUp() const { return isUp_; }
    void SetIsUp(bool up) { isUp_ = up; }

    void Awake() override;
    void Update() override;

private:
    static inline rt::Ref<PlatformManager> mInstance;
    bool isUp_ = false;
};
