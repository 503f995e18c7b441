// Reporting a failed level to the tutorial.
#include "story/SignalTutorial.h"

#include "runtime/scene/TypeRegistry.h"
#include "story/TutorialManager.h"

namespace {
// Sets m_LevelFailed on the linked TutorialManager from Start, which makes that manager hold back
// or hide its pop-ups; without a link nothing happens.
const bool registered = rt::RegisterComponent<SignalTutorial>("SignalTutorial")
                            .Field("m_TutorialManager", &SignalTutorial::m_TutorialManager)
                            .Done();
}

void SignalTutorial::Start() {
    if (m_TutorialManager) m_TutorialManager->m_LevelFailed = true;
}
