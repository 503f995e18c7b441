// The loading screen's wait and prompt.
#include "levels/LoadingManager.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Start shows "Loading" and hides the continue button, then the Continue sequence waits and brings
// up the prompt and the button. PromptFor picks the wording from the platform code, which Start
// reads before the sequence begins.
const bool registered = rt::RegisterComponent<LoadingManager>("LoadingManager")
                            .Field("m_ContinueBtn", &LoadingManager::m_ContinueBtn)
                            .Field("m_LoadingText", &LoadingManager::m_LoadingText)
                            .Done();
}

const char* LoadingManager::PromptFor(int platform) {
    return platform == static_cast<int>(rt::RuntimePlatform::IPhone) ||
                   platform == static_cast<int>(rt::RuntimePlatform::Android)
               ? "Tap to Continue"
               : "Click to Continue";
}

void LoadingManager::Start() {
    m_Platform = rt::Platform::Code();
    SetText("Loading");
    // Hidden until the wait is over, so the player cannot leave the screen early with it.
    if (m_ContinueBtn) m_ContinueBtn->SetActive(false);
    StartSequence(Continue());
}

rt::Co LoadingManager::Continue() {
    auto wait = rt::WaitSeconds(kWait);
    co_await wait;
    SetText(PromptFor(m_Platform));
    if (m_ContinueBtn) m_ContinueBtn->SetActive(true);
}

// A missing label is logged on each call, but the button still appears after the wait.
void LoadingManager::SetText(const char* text) {
    rt::Text* label = m_LoadingText ? m_LoadingText->GetComponent<rt::Text>() : nullptr;
    if (label)
        label->SetText(text);
    else
        rt::Log::Error("LoadingManager on '" + gameObject().name + "': m_LoadingText has no text label");
}
