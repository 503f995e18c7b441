// The first-time tutorial panels of a play scene.
#include "story/FirstTimeTutorialManager.h"

#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/StoryUi.h"

namespace {
// Queues tutorial panels and shows them one at a time. Start launches a wait that sets enable;
// until then Update does nothing, though panels can already be queued. After that, a check each
// frame either watches the current panel for its closing or, when there is none and the swap timer
// allows it, activates the front of the queue. Closing through DeactivateCurrentTutorial restarts
// that timer and drops a practice target.
const bool registered = rt::RegisterComponent<FirstTimeTutorialManager>("FirstTimeTutorialManager")
                            .Field("FallingObjectTemplate", &FirstTimeTutorialManager::FallingObjectTemplate)
                            .Field("attackTutorialPanelMobile", &FirstTimeTutorialManager::attackTutorialPanelMobile)
                            .Field("attackTutorialPanelStandalone",
                                   &FirstTimeTutorialManager::attackTutorialPanelStandalone)
                            .Field("initialWaitTime", &FirstTimeTutorialManager::initialWaitTime)
                            .Field("tutorialSwapTimer", &FirstTimeTutorialManager::tutorialSwapTimer)
                            .Method("ActivateAttackTutorial", &FirstTimeTutorialManager::ActivateAttackTutorial)
                            .Method("DeactivateCurrentTutorial", &FirstTimeTutorialManager::DeactivateCurrentTutorial)
                            .Done();
}

void FirstTimeTutorialManager::Awake() {
    // The first instance to wake takes the slot; a later one leaves it alone while it is still
    // set.
    if (!mInstance) mInstance = this;
}

void FirstTimeTutorialManager::Start() {
    m_Platform = rt::Platform::Code();
    StartSequence(WaitFade());
}

rt::Co FirstTimeTutorialManager::WaitFade() {
    auto wait = rt::WaitSeconds(initialWaitTime);
    co_await wait;
    enable = true;
}

void FirstTimeTutorialManager::Update() {
    if (enable) CheckTutorialPanel();
}

void FirstTimeTutorialManager::CheckTutorialPanel() {
    if (currentTutorialPanel) {
        // DeactivateCurrentTutorial leaves the closed panel in place. It is cleared here, and the
        // return puts the next panel off to a later check.
        if (!currentTutorialPanel->isRendered) currentTutorialPanel.reset();
        return;
    }
    // The timer is consulted only when a panel is waiting, because the empty test comes first.
    if (tutorialPanelQueue.empty() || !tutorialSwapTimer.checkTimer()) return;
    currentTutorialPanel = tutorialPanelQueue.front();
    tutorialPanelQueue.pop_front();
    currentTutorialPanel->ActivateTutorial();
}

void FirstTimeTutorialManager::ActivateAttackTutorial() {
    const rt::Ref<rt::GameObject> panel =
        storyui::IsPhone(m_Platform) ? attackTutorialPanelMobile : attackTutorialPanelStandalone;
    if (!panel) rt::Log::Error("FirstTimeTutorialManager on '" + gameObject().name + "': no attack panel for this platform");
    tutorialPanelQueue.emplace_back(panel);
}

void FirstTimeTutorialManager::DeactivateCurrentTutorial() {
    // A second click in the frame the panel closed finds it closed: one drop, not two.
    if (!currentTutorialPanel || !currentTutorialPanel->isRendered) return;
    currentTutorialPanel->DeactivateTutorial();
    // Starts the gap that CheckTutorialPanel waits out before it shows the next panel.
    tutorialSwapTimer.activateTimer();
    DropPracticeTarget();
}

void FirstTimeTutorialManager::DropPracticeTarget() {
    const Mediator* m = Mediator::Instance();
    if (!FallingObjectTemplate || !m || !m->Player || !m->Tower) {
        rt::Log::Error("FirstTimeTutorialManager on '" + gameObject().name +
                       "': no template, avatar or tower to drop a practice target by");
        return;
    }
    const glm::vec3 avatar = m->Player->transform().position();
    // An avatar at y = 3 gets its target at y = 13, unrotated, since the quaternion is the
    // identity.
    rt::GameObject* drop = rt::Instantiate(*FallingObjectTemplate, avatar + glm::vec3(0.f, kDropHeight, 0.f),
                                           glm::quat(1.f, 0.f, 0.f, 0.f));
    drop->transform().SetParent(&m->Tower->transform(), true);
}
