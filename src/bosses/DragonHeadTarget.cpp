// Hurting and killing the dragon.
#include "bosses/DragonHeadTarget.h"

#include "abilities/AttackAbility.h"
#include "bosses/Dragon.h"
#include "core/NewAudioManager.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>

namespace {
// Plays the hurt effects for a hit, leaves the counting of hit points to AttackableTarget, and
// passes the death on to the dragon. Both damage methods go through Hurt, but only ApplyDamage
// goes on to the base.
const bool registered = rt::RegisterComponent<DragonHeadTarget>("DragonHeadTarget")
                            .Base<AttackableTarget>()
                            .Field("dragon", &DragonHeadTarget::dragon)
                            .Field("HurtFX", &DragonHeadTarget::HurtFX)
                            .Field("hurtParticle", &DragonHeadTarget::hurtParticle)
                            .Done();
}

void DragonHeadTarget::Hurt() {
    if (HurtFX) NewAudioManager::PlaySound(HurtFX->name, &gameObject(), -1.f);
    if (hurtParticle) hurtParticle->Play();
}

void DragonHeadTarget::ApplyDamage(int damage) {
    // The effects start before the base takes the damage, since a last hit may end in Die.
    Hurt();
    AttackableTarget::ApplyDamage(damage);
}

void DragonHeadTarget::ApplyDamageMaster(int damage) { Hurt(); }

void DragonHeadTarget::Die() {
    // Matched by identity, so that only this target's entries leave the shared list and attacks no
    // longer find it there.
    std::erase_if(AttackAbility::allTargets, [this](const rt::Ref<AttackableTarget>& t) { return t.RawForIdentity() == this; });
    transform().SetParent(nullptr, true);
    if (!dragon) dragon = GetComponentInParent<Dragon>();
    if (dragon) dragon->Die();
}
