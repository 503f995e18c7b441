// Resuming from the pause menu.
#include "climb/ResumeButton.h"

#include "climb/PauseButton.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Passes a click on to the PauseButton carried by another object, so resuming goes through that
// component's SetPaused instead of touching any pause state here.
const bool registered = rt::RegisterComponent<ResumeButton>("ResumeButton")
                            .Field("m_PauseBtn", &ResumeButton::m_PauseBtn)
                            .Method("OnClick", &ResumeButton::OnClick)
                            .Done();
}

void ResumeButton::OnClick() {
    // An unset reference and an object lacking the component both end as null and share the error
    // below.
    PauseButton* pause = m_PauseBtn ? m_PauseBtn->GetComponent<PauseButton>() : nullptr;
    if (!pause) {
        rt::Log::Error("ResumeButton on '" + gameObject().name + "': m_PauseBtn carries no PauseButton");
        return;
    }
    pause->SetPaused(false);
}
