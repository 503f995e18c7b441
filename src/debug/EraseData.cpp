// Erasing everything.
#include "debug/EraseData.h"

#include "climb/Pause.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/Tutorial.h"

namespace {
// Wipes the stored preferences, then resets progress held in memory, then loads the first scene.
// The order matters: the scene loaded last must start from the cleared state.
const bool registered = rt::RegisterComponent<EraseData>("EraseData").Method("OnClick", &EraseData::OnClick).Done();
}  // namespace

void EraseData::OnClick() {
    {
        // The inner braces end the batch before anything below runs.
        rt::Prefs::Batch batch;
        rt::Prefs::DeleteAll();
    }
    // These are static members, which a scene load does not reset by itself, so each is set by
    // hand.
    Tutorial::m_PlayTutorial = true;
    Tutorial::m_PhaseOneComplete = false;
    Tutorial::m_PhaseTwoComplete = false;
    Tutorial::m_PopUpOneComplete = false;
    Tutorial::m_PopUpTwoComplete = false;
    Tutorial::m_PopUpThreeComplete = false;
    Tutorial::m_PopUpFourComplete = false;
    Tutorial::m_FirstTimeSeeingDragonOne = true;
    Tutorial::m_FirstTimeSeeingDragonTwo = true;
    Tutorial::m_FirstTimeSeeingDragonThree = true;
    Tutorial::m_FirstTimeSeeingDragonFour = true;
    Pause::m_IsPaused = false;
    rt::Log::Info("Erase data: every saved key deleted; starting over");
    // At once, without a fade: nothing of the old progress is shown again.
    rt::Engine::Get().LoadScene(kFirstScene);
}
