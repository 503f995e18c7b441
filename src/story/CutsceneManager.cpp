// Stepping through a cutscene's panels.
#include "story/CutsceneManager.h"

#include "levels/Loading.h"
#include "levels/SceneSwitch.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Steps through the panels by means of one counter. Start records the number of panels and the
// destination and begins the delay; TextDelay shows the first panel and raises the counter to 1,
// which is what lets ShowNextText act on presses.
const bool registered = rt::RegisterComponent<CutsceneManager>("CutsceneManager")
                            .Field("m_PopUps", &CutsceneManager::m_PopUps)
                            .Field("m_DestinationLevel", &CutsceneManager::m_DestinationLevel)
                            .Field("m_TextParent", &CutsceneManager::m_TextParent)
                            .Field("m_TimeToDelayPopUps", &CutsceneManager::m_TimeToDelayPopUps)
                            .Method("ShowNextText", &CutsceneManager::ShowNextText)
                            .Done();
}

void CutsceneManager::Start() {
    m_PopUpCount = static_cast<int>(m_PopUps.size());
    if (m_PopUpCount == 0) rt::Log::Error("CutsceneManager on '" + gameObject().name + "': no panels to show");
    // Set well before Leave, which names only the "Loading" scene and not the level behind it.
    Loading::m_DestinationLevel = m_DestinationLevel;
    StartSequence(TextDelay(m_TimeToDelayPopUps));
}

rt::Co CutsceneManager::TextDelay(float time) {
    auto wait = rt::WaitSeconds(time);
    co_await wait;
    if (m_TextParent) m_TextParent->SetActive(true);
    ShowOnlyPanel(m_Counter);
    ++m_Counter;
}

void CutsceneManager::ShowPanel(int index, bool shown) {
    // An index outside the list or an unset panel is passed over, so callers need not check.
    if (index < 0 || index >= static_cast<int>(m_PopUps.size()) || !m_PopUps[static_cast<size_t>(index)]) return;
    m_PopUps[static_cast<size_t>(index)]->SetActive(shown);
}

void CutsceneManager::ShowOnlyPanel(int index) {
    for (int i = 0; i < static_cast<int>(m_PopUps.size()); ++i) ShowPanel(i, false);
    ShowPanel(index, true);
}

void CutsceneManager::Leave() { FadeToScene("Loading", *this); }

void CutsceneManager::ShowNextText() {
    // Before the first panel there is nothing to step past.
    if (m_Counter == 0 || m_PopUpCount < m_Counter) return;
    // With three panels the counter is 1 after the first shows; two presses bring it to 3, and the
    // next press leaves.
    if (m_PopUpCount == m_Counter) {
        Leave();
    } else {
        ShowPanel(m_Counter - 1, false);
        ShowPanel(m_Counter, true);
    }
    // Also raised on leaving, so that it passes the panel count and further presses return early
    // instead of starting a second fade.
    ++m_Counter;
}
