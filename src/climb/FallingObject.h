// An obstacle dropped along the tower: touching the avatar hits it, with an optional effect and
// sound; the obstacle itself stays.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class FallingObjectManager;

class FallingObject : public rt::Component {
public:
    rt::Ref<rt::GameObject> TouchParticle;  // template, optional
    std::string TouchSound;                 // effect name, optional
    rt::Ref<FallingObjectManager> m_manager;

    void SetManager(FallingObjectManager* m);

    void OnTriggerEnter(rt::Collider& other) override;
    void OnDestroy() override;
};
