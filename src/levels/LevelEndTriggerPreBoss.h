// The roof of the climb before a dragon fight: banks the run's coins and fades into the boss scene.
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class LevelEndTriggerPreBoss : public rt::Component {
public:
    std::string BossLevel;    // the scene to load
    std::string DragonSound;  // effect name, may be empty

    void OnTriggerEnter(rt::Collider& other) override;

    void DisableColliderOfRoof();
    void ReleaseCamera();
};
