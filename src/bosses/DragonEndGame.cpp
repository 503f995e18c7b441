// The end of a boss level.
#include "bosses/DragonEndGame.h"

#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/FallingObjectManager.h"
#include "core/Mediator.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Waits in Update for an effect to finish, then hands over to a single sequence that pauses and
// closes the level.
const bool registered = rt::RegisterComponent<DragonEndGame>("DragonEndGame")
                            .Field("system", &DragonEndGame::system)
                            .Field("player", &DragonEndGame::player)
                            .Field("timer", &DragonEndGame::timer)
                            .Done();
}

void DragonEndGame::Update() {
    // With no effect assigned, the ending starts on the first update.
    if ((system && system->isPlaying()) || HasStarted) return;
    // Set before the sequence starts, so later updates cannot start a second one.
    HasStarted = true;
    if (auto* spawner = GetComponent<FallingObjectManager>()) spawner->SetEnabled(false);
    StartSequence(WaitForTheEnd());
}

rt::Co DragonEndGame::WaitForTheEnd() {
    timer.activateTimer();
    while (!timer.checkTimer()) {
        auto next = rt::NextFrame();
        co_await next;
    }
    Mediator* m = Mediator::Instance();
    // The dragon's own ending may have shown the screen already, so it is activated only if still
    // hidden.
    if (m && m->WinScreen && !m->WinScreen->activeSelf()) m->WinScreen->SetActive(true);
    if (m && m->Tower)
        if (ControllerBase* c = m->Tower->GetTowerController()) c->SetEnabled(false);
    if (player) player->SetActive(false);
    SetEnabled(false);
}
