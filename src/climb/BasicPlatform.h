// A platform the avatar jumps off when it falls into it. Its trigger is live only while the avatar
// comes down, so a rising avatar passes through.
#pragma once

#include "runtime/scene/Component.h"

class BasicPlatform : public rt::Component {
public:
    void Update() override;
    void OnTriggerEnter(rt::Collider& other) override;

protected:
    virtual void DoEvent(rt::GameObject& player);
};
