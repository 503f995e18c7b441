// Ends a boss level once the gold shower after the dragon's death is over: on the gold spawner
// that the death shows, it stops the rain when the gold effect has finished and shows the win
// screen `timer` later. It acts once.
#pragma once

#include "core/Timer.h"
#include "runtime/scene/Component.h"

namespace rt {
class ParticleSystem;
}

class DragonEndGame : public rt::Component {
public:
    rt::Ref<rt::ParticleSystem> system;  // the effect whose end is awaited
    rt::Ref<rt::GameObject> player;
    bool HasStarted = false;
    Timer timer;  // the pause before the win screen

    void Update() override;

private:
    rt::Co WaitForTheEnd();
};
