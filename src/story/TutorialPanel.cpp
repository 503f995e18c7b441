// Showing and closing a first-time tutorial panel.
#include "story/TutorialPanel.h"

#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/TowerAbility.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
const bool registered = rt::RegisterStruct<TutorialPanel>("TutorialPanel")
                            .Field("isRendered", &TutorialPanel::isRendered)
                            .Field("turnOnPanel", &TutorialPanel::turnOnPanel)
                            .Done();

void HoldPlay(bool held) {
    if (const ControllerManager* cm = ControllerManager::Instance())
        if (ControllerBase* controller = cm->GetTowerController()) controller->stopRotation = held;
    // Time stands still under the panel, and so do the abilities: a key pressed while reading
    // must not cast or dash into the frozen climb.
    TowerAbility::SetAllDeactivated(held);
    rt::Time::SetTimeScale(held ? 0.f : 1.f);
}
}  // namespace

void TutorialPanel::ActivateTutorial() {
    isRendered = true;
    if (turnOnPanel) turnOnPanel->SetActive(true);
    HoldPlay(true);
}

void TutorialPanel::DeactivateTutorial() {
    isRendered = false;
    if (turnOnPanel) turnOnPanel->SetActive(false);
    HoldPlay(false);
}
