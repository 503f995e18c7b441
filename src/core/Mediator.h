// The play scene's directory: the scene's main objects, through which other components find
// the avatar, the tower, the spawners, the end screens and the camera.
#pragma once

#include "runtime/scene/Component.h"

class PlayerEntity;
class ControllerManager;
class PlatformSpawner;

class Mediator : public rt::Component {
public:
    rt::Ref<PlayerEntity> Player;
    rt::Ref<ControllerManager> Tower;
    rt::Ref<PlatformSpawner> PlatSpawner;
    rt::Ref<rt::GameObject> ObstacleSpawner;
    rt::Ref<rt::GameObject> GoldSpawner;
    rt::Ref<rt::GameObject> GoldParticle;
    rt::Ref<rt::GameObject> WinScreen;
    rt::Ref<rt::GameObject> FailScreen;
    rt::Ref<rt::GameObject> PauseMenu;
    rt::Ref<rt::GameObject> MainCamera;
    rt::Ref<rt::GameObject> Master;

    // The registered directory, or nullptr (also when its object is gone).
    static Mediator* Instance() { return mInstance.get(); }

    void Awake() override;

private:
    static inline rt::Ref<Mediator> mInstance;
};
