// Closing the panel on screen.
#include "story/DeactivateTutorialPanel.h"

#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/FirstTimeTutorialManager.h"

namespace {
// Passes a press on to the scene's tutorial manager, which closes whichever panel is current. The
// button holds no reference of its own: the manager is asked for at each press, and its absence is
// logged.
const bool registered = rt::RegisterComponent<DeactivateTutorialPanel>("DeactivateTutorialPanel")
                            .Method("OnClick", &DeactivateTutorialPanel::OnClick)
                            .Done();
}

void DeactivateTutorialPanel::OnClick() {
    if (FirstTimeTutorialManager* manager = FirstTimeTutorialManager::Instance())
        manager->DeactivateCurrentTutorial();
    else
        rt::Log::Error("DeactivateTutorialPanel on '" + gameObject().name + "': no first-time tutorial manager in the scene");
}
