// The loading screen: "Loading" for three seconds of game time, then the prompt to continue
// (tapped on phones, clicked elsewhere) and the continue button.
#pragma once

#include "runtime/scene/Component.h"

class LoadingManager : public rt::Component {
public:
    static constexpr float kWait = 3.f;

    rt::Ref<rt::GameObject> m_ContinueBtn;
    rt::Ref<rt::GameObject> m_LoadingText;  // carries a text label
    int m_Platform = 0;                     // the runtime platform's code

    void Start() override;

    // "Tap to Continue" on Android (11) and iPhone (8), "Click to Continue" elsewhere.
    static const char* PromptFor(int platform);

private:
    rt::Co Continue();
    void SetText(const char* text);
};
