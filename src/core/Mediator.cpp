// The play scene's directory.
#include "core/Mediator.h"

#include "climb/ControllerManager.h"
#include "climb/PlatformSpawner.h"
#include "climb/PlayerEntity.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Exposes the scene's main objects as fields that scene data fills by name, and publishes the
// component through one static reference claimed in Awake. The strings are the names scene data
// uses, so renaming one breaks the link to it.
const bool registered = rt::RegisterComponent<Mediator>("Mediator")
                            .Field("Player", &Mediator::Player)
                            .Field("Tower", &Mediator::Tower)
                            .Field("PlatSpawner", &Mediator::PlatSpawner)
                            .Field("ObstacleSpawner", &Mediator::ObstacleSpawner)
                            .Field("GoldSpawner", &Mediator::GoldSpawner)
                            .Field("GoldParticle", &Mediator::GoldParticle)
                            .Field("WinScreen", &Mediator::WinScreen)
                            .Field("FailScreen", &Mediator::FailScreen)
                            .Field("PauseMenu", &Mediator::PauseMenu)
                            .Field("MainCamera", &Mediator::MainCamera)
                            .Field("Master", &Mediator::Master)
                            .Done();
}

// While an earlier directory is alive a second one leaves the reference alone. Instance() gives
// null until the first Awake has run.
void Mediator::Awake() {
    // A directory of a scene that has been left gives way to the next one.
    if (!mInstance) mInstance = this;
}
