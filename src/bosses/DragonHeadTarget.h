// The dragon's health: an attackable target whose hit points are the dragon's life. A hit plays
// the hurt sound and effect; the final-fight ally's lightning does only that. At no hit points it
// leaves the dragon (so that it outlives it) and makes it die.
#pragma once

#include "abilities/AttackableTarget.h"
#include "runtime/audio/AudioClip.h"

namespace rt {
class ParticleSystem;
}
class Dragon;

class DragonHeadTarget : public AttackableTarget {
public:
    rt::Ref<Dragon> dragon;  // looked up on this object and its parents when empty
    rt::AudioClipPtr HurtFX;
    rt::Ref<rt::ParticleSystem> hurtParticle;  // may be empty

    void ApplyDamage(int damage) override;
    void ApplyDamageMaster(int damage) override;
    void Die() override;

private:
    void Hurt();
};
