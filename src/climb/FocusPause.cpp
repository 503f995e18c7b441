// Pausing and silencing while the game is out of focus.
#include "climb/FocusPause.h"

#include "climb/PauseButton.h"
#include "climb/PlayerEntity.h"
#include "core/GameSettings.h"
#include "core/Mediator.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"

namespace {

// The climb of this scene, when one is running and can be paused.
PauseButton* RunningClimb() {
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    if (!p || p->m_IsDead || PauseButton::IsPaused) return nullptr;
    PauseButton* button = rt::Engine::Get().FindObjectOfType<PauseButton>();
    return button && button->isActiveAndEnabled() ? button : nullptr;
}

}  // namespace

void FocusPause::AfterSequences(float) {
    if (rt::Input::focusLostThisFrame() || (!rt::Input::hasFocus() && !muted_)) {
        if (!muted_) rt::Log::Info("The game lost the focus: sound off");
        muted_ = true;
        GameSettings::SetFocusMuted(true);
        if (PauseButton* climb = RunningClimb()) {
            climb->SetPaused(true);
            pausedBy_ = climb;
        }
    }
    if (!muted_ || !rt::Input::hasFocus()) return;
    // Back in focus: a climb paused here waits, silent, for the player to resume it.
    if (pausedBy_ && PauseButton::IsPaused) return;
    pausedBy_.reset();
    muted_ = false;
    GameSettings::SetFocusMuted(false);
}
