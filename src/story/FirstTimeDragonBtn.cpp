// Leaving the wizard's pop-up.
#include "story/FirstTimeDragonBtn.h"

#include "climb/PauseButton.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Resumes play when the pop-up's button is clicked, by clearing the pause through the linked
// PauseButton. Without that link, the click only logs an error naming the object, and play is not
// resumed from here.
const bool registered = rt::RegisterComponent<FirstTimeDragonBtn>("FirstTimeDragonBtn")
                            .Field("m_PauseBtn", &FirstTimeDragonBtn::m_PauseBtn)
                            .Method("OnClick", &FirstTimeDragonBtn::OnClick)
                            .Done();
}

void FirstTimeDragonBtn::OnClick() {
    if (m_PauseBtn)
        m_PauseBtn->SetPaused(false);
    else
        rt::Log::Error("FirstTimeDragonBtn on '" + gameObject().name + "': no m_PauseBtn to resume with");
}
