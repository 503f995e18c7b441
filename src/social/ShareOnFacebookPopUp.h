// The one-time invitation to share the game: never on the first visit of the menu, then 2.5
// seconds into a later visit unless another of the menu's panels is open by then.
#pragma once

#include "runtime/scene/Component.h"

class ShareOnFacebookPopUp : public rt::Component {
public:
    static constexpr const char* kKey = "ShowFacebookPopUp";  // 0 never run, 1 due, 2 shown
    static constexpr float kDelay = 2.5f;

    rt::Ref<rt::GameObject> m_FacebookPopUp;
    // While any of these is open the invitation waits for a later visit.
    rt::Ref<rt::GameObject> m_VersionPopUp;
    rt::Ref<rt::GameObject> m_Credits;
    rt::Ref<rt::GameObject> m_Reset;
    rt::Ref<rt::GameObject> m_FacebookOne;
    rt::Ref<rt::GameObject> m_FacebookTwo;
    rt::Ref<rt::GameObject> m_Google;
    rt::Ref<rt::GameObject> m_Tutorial;

    void Start() override;

private:
    rt::Co PopUpSequence();
    bool AnotherPanelOpen() const;
};
