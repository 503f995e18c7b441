// The ground states.
#include "bosses/DragonGroundStates.h"

#include "bosses/Dragon.h"
#include "climb/FallingObjectManager.h"
#include "climb/LavaPlatform.h"
#include "core/NewAudioManager.h"
#include "runtime/physics/Collider.h"
#include "runtime/time/Time.h"

namespace {

// On the sound manager's own object, so that the dragon's effects do not cut it.
void PlayOnManager(const rt::AudioClipPtr& clip) {
    if (clip) NewAudioManager::PlaySound(clip->name, nullptr, -1.f);
}

void SetSpawner(const Dragon& owner, bool on) {
    // A dragon without a spawner still goes through all the phases, only without the rain.
    if (FallingObjectManager* spawner = owner.ObstacleSpawner()) spawner->SetEnabled(on);
}

void HeatLava(const Dragon& owner, bool hot) {
    for (const rt::Ref<LavaPlatform>& lava : owner.lavaPlats)
        if (lava) lava->SetIsKiller(hot);
}

}  // namespace

void DragonShootFireIntoSky::Enter(Dragon* owner) {
    Dragon::SetEmission(owner->MouthFire, true);
    // This timer serves twice: here as the lead before the rain, and again from phase 1 as the
    // pause after the mouth fire stops.
    owner->DelayTimeBetweenParticleAndSpawner.activateTimer();
    owner->AttachToTower();
    PlayOnManager(owner->FireIntoSkySound());
    Phase = 0;
    owner->CrossFade("ground_fire_air_IN");
    owner->SetHeadPlatform(false);
}

void DragonShootFireIntoSky::Execute(Dragon* owner) {
    owner->SetOwnAudio(false);
    // Takes over once the opening clip has run out, and starts the clip again whenever nothing is
    // animating.
    if (!owner->IsAnimating()) owner->CrossFade("ground_fire_air_DURING");
    // Each phase waits for one timer and starts the next before moving on. With a delay of 1 s and
    // a sky interval of 5 s, the rain starts at about 1 s, the mouth fire stops at 6 s, and the
    // rain stops as the state ends at 7 s.
    switch (Phase) {
        case 0:
            if (!owner->DelayTimeBetweenParticleAndSpawner.checkTimer()) return;
            owner->SkyFireBallIntervalTimer.activateTimer();
            SetSpawner(*owner, true);
            Phase = 1;
            return;
        case 1:
            if (!owner->SkyFireBallIntervalTimer.checkTimer()) return;
            Dragon::SetEmission(owner->MouthFire, false);
            owner->DelayTimeBetweenParticleAndSpawner.activateTimer();
            Phase = 2;
            return;
        default:
            if (!owner->DelayTimeBetweenParticleAndSpawner.checkTimer()) return;
            SetSpawner(*owner, false);
            owner->NextState();
            return;
    }
}

void DragonShootFireIntoSky::Exit(Dragon* owner) { owner->CrossFade("ground_idle"); }

void DragonFlameThrower::Enter(Dragon* owner) {
    Dragon::SetEmission(owner->FlameThrowerParticle, true);
    if (owner->FireBreathBeam) owner->FireBreathBeam->SetEnabled(true);
    PlayOnManager(owner->FlameThrowerSound());
    owner->FlameThrowerTime.activateTimer();
    owner->CrossFade("ground_rotate");
    owner->CrossFade("neck_rotatedown");
}

void DragonFlameThrower::Execute(Dragon* owner) {
    // Checked before turning, so the frame that ends the state does not sweep the dragon any
    // further.
    if (owner->FlameThrowerTime.checkTimer()) {
        owner->NextState();
        return;
    }
    // Scaled by the frame time, so the sweep does not depend on the frame rate: a speed of 90 over
    // a 0.02 s frame turns the dragon by 1.8 degrees about its own up axis.
    owner->transform().Rotate(glm::vec3(0.f, 1.f, 0.f), owner->FlameThrowerRotateSpeed * rt::Time::deltaTime(), rt::Space::Self);
}

// Undoes what Enter switched on. The beam has to go together with the particles, or it would stay
// enabled with no flame to show for it.
void DragonFlameThrower::Exit(Dragon* owner) {
    Dragon::SetEmission(owner->FlameThrowerParticle, false);
    if (owner->FireBreathBeam) owner->FireBreathBeam->SetEnabled(false);
    owner->CrossFade("ground_idle");
}

void DragonIgniteTower::Enter(Dragon* owner) {
    owner->LavaPlatTimer.activateTimer();
    HeatLava(*owner, true);
    owner->CrossFade("neck_fly_flamethrow_IN");
}

void DragonIgniteTower::Execute(Dragon* owner) {
    // Both clips are checked: the first so that the opening is not cut short, the second so that
    // the loop is not cross-faded anew on every frame.
    if (!owner->IsClipPlaying("neck_fly_flamethrow_IN") && !owner->IsClipPlaying("neck_fly_flamethrow_DURING"))
        owner->CrossFade("neck_fly_flamethrow_DURING");
    if (owner->LavaPlatTimer.checkTimer()) owner->NextState();
}

// Pairs with the heating in Enter, so the platforms kill only for as long as this state lasts.
void DragonIgniteTower::Exit(Dragon* owner) {
    HeatLava(*owner, false);
    owner->CrossFade("neck_fly_flamethrow_OUT");
}
