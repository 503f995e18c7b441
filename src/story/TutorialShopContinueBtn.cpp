// Stepping through the shop's tutorial.
#include "story/TutorialShopContinueBtn.h"

#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/TutorialManager.h"

namespace {
const bool registered = rt::RegisterComponent<TutorialShopContinueBtn>("TutorialShopContinueBtn")
                            .Field("m_TutorialObject", &TutorialShopContinueBtn::m_TutorialObject)
                            .Method("OnClick", &TutorialShopContinueBtn::OnClick)
                            .Done();
}

void TutorialShopContinueBtn::Start() {
    m_TutorialManager = m_TutorialObject ? m_TutorialObject->GetComponent<TutorialManager>() : nullptr;
    if (!m_TutorialManager)
        rt::Log::Error("TutorialShopContinueBtn on '" + gameObject().name + "': m_TutorialObject carries no TutorialManager");
}

void TutorialShopContinueBtn::OnClick() {
    if (m_TutorialManager) m_TutorialManager->StoreTutorial(m_Counter);
    // Held past the last step, so that however many clicks follow the count cannot run round.
    if (m_Counter <= 4) ++m_Counter;
}
