// The ally's casts.
#include "abilities/AttackAbilityMaster.h"

#include "abilities/AttackableTargetMaster.h"
#include "abilities/BoltVisual.h"
#include "abilities/LightningAttackMaster.h"
#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <string>

namespace {
// Runs the ally's casts at targets that report themselves through AddTarget when they come into
// range and RemoveTarget when they leave it or die. A cast sorts the listed targets, shares them
// out among the bolts, hurts them at once and sets turnOnAttack. Removals only queue up in
// removableTargets; LateUpdate carries them out after the timer has run down and the bolts are
// switched off, so the list does not lose a target through them while bolts are drawn at it.
const bool registered = rt::RegisterComponent<AttackAbilityMaster>("AttackAbilityMaster")
                            .Field("attackSound", &AttackAbilityMaster::attackSound)
                            .Field("attackLaunchSound", &AttackAbilityMaster::attackLaunchSound)
                            .Field("numberOfLightningBolts", &AttackAbilityMaster::numberOfLightningBolts)
                            .Field("lightningBoltTemplate", &AttackAbilityMaster::lightningBoltTemplate)
                            .Field("explosionParticle", &AttackAbilityMaster::explosionParticle)
                            .Field("attackDuration", &AttackAbilityMaster::attackDuration)
                            .Field("attackRange", &AttackAbilityMaster::attackRange)
                            .Field("damageValue", &AttackAbilityMaster::damageValue)
                            .Method("ActivateAttackCheck", &AttackAbilityMaster::ActivateAttackCheck)
                            .Done();

// Compares by identity and never dereferences t.
bool Listed(const std::vector<rt::Ref<AttackableTargetMaster>>& list, const AttackableTargetMaster* t) {
    return std::any_of(list.begin(), list.end(), [t](const rt::Ref<AttackableTargetMaster>& r) { return r.RawForIdentity() == t; });
}
}  // namespace

void AttackAbilityMaster::Start() {
    if (numberOfLightningBolts < 0 || numberOfLightningBolts > MaxBolts) {
        rt::Log::Error("AttackAbilityMaster on '" + gameObject().name + "': " + std::to_string(numberOfLightningBolts) +
                       " bolts is outside 0 to " + std::to_string(MaxBolts) + "; held there");
        numberOfLightningBolts = std::clamp(numberOfLightningBolts, 0, MaxBolts);
    }
    const auto bolts = static_cast<size_t>(numberOfLightningBolts);
    // Both arrays get the same length because CheckClosestEnemie and LateUpdate use one index for
    // the two without a further bounds check.
    targets.assign(bolts, nullptr);
    lightningBolts.assign(bolts, nullptr);
    rt::Transform* castPoint = transform().Find("CastPoint");
    if (bolts == 0) return;
    if (!castPoint || !lightningBoltTemplate) {
        rt::Log::Error("AttackAbilityMaster on '" + gameObject().name + "': " +
                       (castPoint ? "no lightningBoltTemplate" : "no \"CastPoint\" child") + "; no bolts to draw");
        // The bolts stay null, and casts go on hurting targets without drawing anything.
        return;
    }
    bolt::CloneAt(*lightningBoltTemplate, *castPoint, lightningBolts);
}

void AttackAbilityMaster::ActivateAttackCheck() {
    // The timer is armed only when a cast finds a target. With an empty list the launch sound
    // plays and the next call may cast again at once.
    if (!attackDuration.checkTimer()) return;
    Play(attackLaunchSound);
    CheckClosestEnemie();
}

// Does not look for duplicates: the target's own inRange flag keeps it from adding itself twice.
void AttackAbilityMaster::AddTarget(AttackableTargetMaster* target) { targetsInRange.emplace_back(target); }

void AttackAbilityMaster::RemoveTarget(AttackableTargetMaster* target) {
    // Asked every frame until taken out: listed once, so that it is taken out (and explodes) once.
    if (!Listed(removableTargets, target)) removableTargets.emplace_back(target);
}

void AttackAbilityMaster::CheckClosestEnemie() {
    // A target destroyed while listed cannot unlist itself; kept, it would sort first and take
    // the first bolt for nothing at every cast.
    std::erase_if(targetsInRange, [](const rt::Ref<AttackableTargetMaster>& t) { return !t; });
    // Tested after the dead references are erased, so a list that held nothing else also ends the
    // cast here, before the strike sound and the timer.
    if (targetsInRange.empty()) return;
    std::sort(targetsInRange.begin(), targetsInRange.end(),
              [](const rt::Ref<AttackableTargetMaster>& a, const rt::Ref<AttackableTargetMaster>& b) {
                  return AttackableTargetMaster::Compare(a.get(), b.get()) < 0;
              });
    // Distinct targets nearest first; bolts left over strike the nearest again.
    size_t next = 0;
    // Range is not tested here, since targets list themselves by it. With 3 bolts and targets at 6
    // and 11 the slots become 6, 11, 6, and at a damageValue of 10 the nearest loses up to 20 hit
    // points. A target whose removal is still queued is on the list and can be chosen.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (next < targetsInRange.size())
            targets[i] = targetsInRange[next++];
        else if (targets[0])
            targets[i] = targets[0];
    }
    // Makes LateUpdate draw the bolts and keeps TakeOutRemovableTargets from working until they
    // are over.
    turnOnAttack = true;
    Play(attackSound);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (LightningAttackMaster* bolt = lightningBolts[i].get()) bolt->ActivateLightning();
        if (AttackableTargetMaster* target = targets[i].get()) target->ApplyDamage(damageValue);
    }
    attackDuration.activateTimer();
}

void AttackAbilityMaster::LateUpdate() {
    if (turnOnAttack)
        for (size_t i = 0; i < lightningBolts.size(); ++i)
            if (LightningAttackMaster* bolt = lightningBolts[i].get()) bolt->DrawLightning(targets[i].get());
    // From here on the code runs in every frame without a running duration, not just once after a
    // cast, so removals queued between casts are dealt with as well.
    if (!attackDuration.checkTimer()) return;
    // Has to be cleared before TakeOutRemovableTargets is called below, which returns at once
    // while it is set.
    turnOnAttack = false;
    ClearTargetsList();
    for (const rt::Ref<LightningAttackMaster>& bolt : lightningBolts)
        if (bolt) bolt->DeactivateLightning();
    TakeOutRemovableTargets();
}

void AttackAbilityMaster::ClearTargetsList() {
    for (rt::Ref<AttackableTargetMaster>& slot : targets) slot.reset();
}

void AttackAbilityMaster::TakeOutRemovableTargets() {
    if (removableTargets.empty() || turnOnAttack) return;
    while (!removableTargets.empty()) {
        // Copied rather than referenced, because the erase on the next line destroys the queue's
        // own entry.
        const rt::Ref<AttackableTargetMaster> entry = removableTargets.front();
        removableTargets.erase(removableTargets.begin());
        AttackableTargetMaster* target = entry.get();
        std::erase_if(targetsInRange, [&](const rt::Ref<AttackableTargetMaster>& t) { return t.RawForIdentity() == entry.RawForIdentity(); });
        // The target was destroyed while it waited in the queue; its list entry is gone by now and
        // there is nothing else to do.
        if (!target) continue;
        // Lets a target that only left the range list itself again. One that went out and came
        // back before this point is taken off here and re-added by its next CheckRange.
        target->inRange = false;
        if (target->destroyed) {
            // Position and rotation are passed by value and the sequence runs on the caster, so
            // the effect does not depend on the target destroyed on the next line.
            StartSequence(GenerateParticle(target->transform().position(), target->transform().rotation()));
            rt::Destroy(&target->gameObject());
        }
    }
}

rt::Co AttackAbilityMaster::GenerateParticle(glm::vec3 position, glm::quat rotation) {
    if (!explosionParticle) co_return;
    rt::GameObject* effect = rt::Instantiate(*explosionParticle, position, rotation);
    if (const ControllerManager* cm = ControllerManager::Instance()) effect->transform().SetParent(&cm->transform(), true);
    // Held as a reference that empties with the object: if the effect is destroyed during the
    // wait, for instance along with its parent, the last line does nothing.
    const rt::Ref<rt::GameObject> shown = effect;
    auto wait = rt::WaitSeconds(1.f);
    co_await wait;
    if (shown) rt::Destroy(shown.get());
}

void AttackAbilityMaster::Play(const rt::AudioClipPtr& clip) {
    if (clip) NewAudioManager::PlaySound(clip->name, &gameObject(), -1.f);
}
