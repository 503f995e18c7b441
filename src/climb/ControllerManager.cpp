// Choice of controller by platform.
#include "climb/ControllerManager.h"

#include "climb/TowerControllerMobile.h"
#include "climb/TowerControllerPC.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Enables the controller that fits the platform; the other is left as it was, so it must start out
// disabled if only one is to steer.
const bool registered = rt::RegisterComponent<ControllerManager>("ControllerManager").Done();
}

void ControllerManager::Awake() {
    // A second manager still sets up its own controller, but Instance() goes on returning the
    // first.
    if (!mInstance) mInstance = this;
    if (rt::Platform::IsMobile())
        towerController = GetComponent<TowerControllerMobile>();
    else
        towerController = GetComponent<TowerControllerPC>();
    if (towerController) towerController->SetEnabled(true);
}

void ControllerManager::OnApplicationQuit() { mInstance.reset(); }
