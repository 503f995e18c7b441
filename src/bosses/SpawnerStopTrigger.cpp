// The fly-by.
#include "bosses/SpawnerStopTrigger.h"

#include "abilities/DashAbility.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/physics/Collider.h"
#include "runtime/platform/Platform.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/tween/Shake.h"

namespace {
// Reacts to the player's entry in two parts. OnTriggerEnter does the immediate work, and where a
// dragon is set it shows it and starts a sequence. Two seconds later that sequence hides the
// dragon, may grant the dash and pause the game, and stops the wing-flap sound.
const bool registered = rt::RegisterComponent<SpawnerStopTrigger>("SpawnerStopTrigger")
                            .Field("theSpanwer", &SpawnerStopTrigger::theSpanwer)
                            .Field("theDragon", &SpawnerStopTrigger::theDragon)
                            .Field("dragonSound", &SpawnerStopTrigger::dragonSound)
                            .Field("theCamera", &SpawnerStopTrigger::theCamera)
                            .Field("DashPopUpMobile", &SpawnerStopTrigger::DashPopUpMobile)
                            .Field("DashPopUpStandalone", &SpawnerStopTrigger::DashPopUpStandalone)
                            .Done();

constexpr const char* kWingFlap = "Dragon_WingFlap";
}  // namespace

void SpawnerStopTrigger::OnTriggerEnter(rt::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (theSpanwer) theSpanwer->SetActive(false);
    // Switching off its own collider is what makes the trigger act only once.
    if (auto* own = GetComponent<rt::Collider>()) own->SetEnabled(false);
    if (rt::Camera* cam = rt::Camera::main()) cam->farClipPlane = 40.f;
    // With no dragon the work ends here: the spawner is off and the view distance shortened, but
    // no dash is granted.
    if (!theDragon) return;
    theDragon->SetActive(true);
    if (dragonSound) NewAudioManager::PlaySound(dragonSound->name, &gameObject(), -1.f);
    NewAudioManager::PlaySound(kWingFlap, &gameObject(), -1.f);
    if (theCamera) rt::Shake::Position(*theCamera, glm::vec3(0.5f), 1.f);
    StartSequence(DisbaleDragon());
}

rt::Co SpawnerStopTrigger::DisbaleDragon() {
    auto passing = rt::WaitSeconds(2.f);
    co_await passing;
    // Checked again because the dragon may have been destroyed during the wait.
    if (theDragon) theDragon->SetActive(false);
    const Mediator* m = Mediator::Instance();
    DashAbility* dash = m && m->Tower ? m->Tower->GetComponent<DashAbility>() : nullptr;
    // Both panels must be set, whichever platform is running; otherwise there is neither a dash
    // nor a pause.
    if (dash && !dash->isDashEnabled() && DashPopUpMobile && DashPopUpStandalone) {
        dash->ActivateDash();
        (rt::Platform::IsMobile() ? DashPopUpMobile : DashPopUpStandalone)->SetActive(true);
        if (ControllerBase* c = m->Tower->GetTowerController()) c->stopRotation = true;
        // Time stops only after the two-second wait, and no further wait follows, so the sequence
        // still reaches the StopSound below.
        rt::Time::SetTimeScale(0.f);
    }
    NewAudioManager::StopSound(kWingFlap);
}
