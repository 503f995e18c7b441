// The share invitation's one-time logic.
#include "social/ShareOnFacebookPopUp.h"

#include "core/StoredValues.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Walks the invitation through its stored state, one step a visit at most. Start hides the pop-up
// and reads the state: 0 becomes 1 and the visit ends, 1 starts the delayed sequence, and 2 does
// nothing more. The sequence alone moves the state to 2.
const bool registered = rt::RegisterComponent<ShareOnFacebookPopUp>("ShareOnFacebookPopUp")
                            .Field("m_FacebookPopUp", &ShareOnFacebookPopUp::m_FacebookPopUp)
                            .Field("m_VersionPopUp", &ShareOnFacebookPopUp::m_VersionPopUp)
                            .Field("m_Credits", &ShareOnFacebookPopUp::m_Credits)
                            .Field("m_Reset", &ShareOnFacebookPopUp::m_Reset)
                            .Field("m_FacebookOne", &ShareOnFacebookPopUp::m_FacebookOne)
                            .Field("m_FacebookTwo", &ShareOnFacebookPopUp::m_FacebookTwo)
                            .Field("m_Google", &ShareOnFacebookPopUp::m_Google)
                            .Field("m_Tutorial", &ShareOnFacebookPopUp::m_Tutorial)
                            .Done();
}  // namespace

void ShareOnFacebookPopUp::Start() {
    // Without a pop-up the stored state is left as it is, so the first visit is not used up.
    if (!m_FacebookPopUp) return;
    m_FacebookPopUp->SetActive(false);
    const int state = StoredValues::GetInt(kKey, 0);
    if (state == 0) {
        rt::Prefs::SetInt(kKey, 1);
        return;
    }
    if (state == 1) StartSequence(PopUpSequence());
}

rt::Co ShareOnFacebookPopUp::PopUpSequence() {
    auto wait = rt::WaitSeconds(kDelay);
    co_await wait;
    // Checked after the wait, as a panel may open during it. Leaving here keeps the state at 1, so
    // a later visit tries again.
    if (AnotherPanelOpen() || !m_FacebookPopUp) co_return;
    m_FacebookPopUp->SetActive(true);
    rt::Prefs::SetInt(kKey, 2);
}

bool ShareOnFacebookPopUp::AnotherPanelOpen() const {
    for (const auto* panel : {&m_VersionPopUp, &m_Credits, &m_Reset, &m_FacebookOne, &m_FacebookTwo, &m_Google, &m_Tutorial})
        if (*panel && (*panel)->activeInHierarchy()) return true;
    return false;
}
