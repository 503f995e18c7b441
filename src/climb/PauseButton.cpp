// The pause button and key.
#include "climb/PauseButton.h"

#include "climb/Pause.h"
#include "climb/PlayerEntity.h"
#include "climb/TowerAbility.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
const bool registered = rt::RegisterComponent<PauseButton>("PauseButton")
                            .Field("PauseKey", &PauseButton::PauseKey)
                            .Method("OnClick", &PauseButton::OnClick)
                            .Method("SetPaused", &PauseButton::SetPaused)
                            .Done();
}

void PauseButton::Start() { IsPaused = false; }

bool PauseButton::ClimbUnderWay() {
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    return !p || p->InRun();
}

void PauseButton::Update() {
    if (rt::Input::GetKeyDown(PauseKey)) SetPaused(!IsPaused);
}

void PauseButton::OnClick() { SetPaused(!IsPaused); }

void PauseButton::SetPaused(bool toSet) {
    // Pausing is for a climb under way: over an end screen it would stack the pause menu on it.
    if (toSet && !ClimbUnderWay()) return;
    IsPaused = toSet;
    if (const Mediator* m = Mediator::Instance(); m && m->PauseMenu) m->PauseMenu->SetActive(toSet);
    if (toSet) {
        rt::Time::SetTimeScale(0.f);
        PrevDelta = rt::Time::deltaTime();
        Pause::m_IsPaused = true;
    } else {
        rt::Time::SetTimeScale(1.f);
        Pause::m_IsPaused = false;
    }
    TowerAbility::SetAllDeactivated(toSet);
}

// A scene left while paused does not leave the next one frozen.
void PauseButton::OnDestroy() {
    rt::Time::SetTimeScale(1.f);
    Pause::m_IsPaused = false;
}
