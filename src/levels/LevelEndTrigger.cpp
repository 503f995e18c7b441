// The level's roof.
#include "levels/LevelEndTrigger.h"

#include "climb/PlatformSpawner.h"

#include "climb/CameraScript.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Runs the end of a level, from the avatar touching the roof to the win screen. OnTriggerEnter
// plays the sounds, stops the camera's climb, opens the chest and starts SpawnGold, which times
// the gold and ends in PlayOutro. The static LevelComplete flag marks the win for the whole
// program and blocks a second arrival.
const bool registered = rt::RegisterComponent<LevelEndTrigger>("LevelEndTrigger")
                            .Field("chest", &LevelEndTrigger::chest)
                            .Field("AtTopSound", &LevelEndTrigger::AtTopSound)
                            .Field("ChestSound", &LevelEndTrigger::ChestSound)
                            .Field("goldSpawnDuration", &LevelEndTrigger::goldSpawnDuration)
                            .Field("afterGoldDuration", &LevelEndTrigger::afterGoldDuration)
                            .Done();
}

void LevelEndTrigger::Start() {
    // The flag is static and outlives the scene, so it is cleared here as well as in OnDestroy;
    // left set, it would make the next roof ignore the player.
    LevelComplete = false;
    if (Mediator* m = Mediator::Instance(); m && m->PlatSpawner) m->PlatSpawner->SetCeiling(transform().position().y);
}
void LevelEndTrigger::OnDestroy() { LevelComplete = false; }

void LevelEndTrigger::OnTriggerEnter(rt::Collider& other) {
    // Also ignored once the level was won another way, as LevelComplete can be set from outside.
    if (!other.gameObject().CompareTag("Player") || LevelComplete) return;
    if (!AtTopSound.empty()) NewAudioManager::PlaySound(AtTopSound, &gameObject(), -1.f);
    // The chest sounds from the chest: on the roof's one source it would cut the arrival sound.
    if (!ChestSound.empty()) NewAudioManager::PlaySound(ChestSound, chest ? chest.get() : &gameObject(), -1.f);
    DisableColliderOfRoof();
    ReleaseCamera();
    PlayAnimation();
    LevelComplete = true;
    StartSequence(SpawnGold());
}

void LevelEndTrigger::DisableColliderOfRoof() {
    if (auto* c = GetComponent<rt::Collider>()) c->SetEnabled(false);
}

// A missing camera script is logged, and the win goes on without it.
void LevelEndTrigger::ReleaseCamera() {
    const Mediator* m = Mediator::Instance();
    CameraScript* camera = m && m->MainCamera ? m->MainCamera->GetComponent<CameraScript>() : nullptr;
    if (camera)
        camera->LockVerticalMotion();
    else
        rt::Log::Error("LevelEndTrigger on '" + gameObject().name + "': no camera script on the Mediator's MainCamera");
}

void LevelEndTrigger::PlayAnimation() {
    if (!chest) return;
    if (auto* anim = chest->GetComponent<rt::Animation>()) anim->Play("open");
}

// With the default durations the gold stops after 14 seconds and the win screen comes up at 18.
rt::Co LevelEndTrigger::SpawnGold() {
    if (const Mediator* m = Mediator::Instance()) {
        if (m->GoldParticle) m->GoldParticle->SetActive(true);
        if (m->GoldSpawner) m->GoldSpawner->SetActive(true);
    }
    auto rain = rt::WaitSeconds(static_cast<float>(goldSpawnDuration));
    co_await rain;
    // The Mediator and its objects are looked up afresh after the wait, so no pointer is kept
    // across it.
    if (const Mediator* m = Mediator::Instance()) {
        if (m->GoldParticle) rt::Destroy(m->GoldParticle.get());
        if (m->GoldSpawner) rt::Destroy(m->GoldSpawner.get());
    }
    auto after = rt::WaitSeconds(static_cast<float>(afterGoldDuration));
    co_await after;
    PlayOutro();
}

// Without a Mediator there is no win screen to reach, so this logs and stops; each other missing
// piece is just skipped.
void LevelEndTrigger::PlayOutro() {
    const Mediator* m = Mediator::Instance();
    if (!m) {
        rt::Log::Error("LevelEndTrigger on '" + gameObject().name + "': no Mediator to show the win screen");
        return;
    }
    if (m->WinScreen) m->WinScreen->SetActive(true);
    if (m->Tower)
        if (ControllerBase* c = m->Tower->GetTowerController()) c->SetEnabled(false);
    if (m->Player) m->Player->gameObject().SetActive(false);
}
