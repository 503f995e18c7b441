// The roof of the climb before a dragon fight: banks the run's coins and fades into the boss scene.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class LevelEndTriggerPreBoss : public rt::Component {
public:
    std::string BossLevel;    // the scene to load
    std::string DragonSound;  // effect name, may be empty

    void Start() override;
    void OnTriggerEnter(rt::Collider& other) override;

    void DisableColliderOfRoof();
    void ReleaseCamera();
};
