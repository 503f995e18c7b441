// The pre-boss roof.
#include "levels/LevelEndTriggerPreBoss.h"

#include "climb/CameraScript.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/PlatformSpawner.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "levels/SceneSwitch.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Ends the climb when the avatar touches the roof and goes straight to the boss scene.
// OnTriggerEnter plays the dragon's sound, switches the collider off, holds the camera's height,
// banks the coins and starts the fade, all in one call.
const bool registered = rt::RegisterComponent<LevelEndTriggerPreBoss>("LevelEndTriggerPreBoss")
                            .Field("BossLevel", &LevelEndTriggerPreBoss::BossLevel)
                            .Field("DragonSound", &LevelEndTriggerPreBoss::DragonSound)
                            .Done();
}

void LevelEndTriggerPreBoss::Start() {
    // Nothing is placed above the roof: the climb ends on it.
    if (Mediator* m = Mediator::Instance(); m && m->PlatSpawner) m->PlatSpawner->SetCeiling(transform().position().y);
}

void LevelEndTriggerPreBoss::OnTriggerEnter(rt::Collider& other) {
    rt::Log::Info("Trigger Activated");
    // The line logged above appears for whatever enters the trigger, the one below only for the
    // player.
    if (!other.gameObject().CompareTag("Player")) return;
    if (!DragonSound.empty()) NewAudioManager::PlaySound(DragonSound, &gameObject(), -1.f);
    rt::Log::Info("Player Checked");
    // Switched off before the coins are banked: this roof keeps no flag of its own against a
    // second entry.
    DisableColliderOfRoof();
    ReleaseCamera();
    // Banked before the fade: no win screen follows to do it.
    if (InGameInterfaceManager* hud = InGameInterfaceManager::Instance())
        hud->AddCoinsToWallet();
    else
        rt::Log::Error("LevelEndTriggerPreBoss on '" + gameObject().name + "': no HUD to bank the run's coins");
    // The fade starts even when no HUD was found and the coins could not be banked.
    FadeToScene(BossLevel, *this);
}

void LevelEndTriggerPreBoss::DisableColliderOfRoof() {
    if (auto* c = GetComponent<rt::Collider>()) c->SetEnabled(false);
}

// Unlike LevelEndTrigger, this skips a missing camera script without a log line.
void LevelEndTriggerPreBoss::ReleaseCamera() {
    const Mediator* m = Mediator::Instance();
    if (CameraScript* camera = m && m->MainCamera ? m->MainCamera->GetComponent<CameraScript>() : nullptr)
        camera->LockVerticalMotion();
}
