// Obstacles.
#include "climb/FallingObject.h"

#include "climb/FallingObjectManager.h"
#include "climb/PlayerEntity.h"
#include "climb/RunRecap.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Turns a trigger contact with a collider tagged "Player" into a hit on the avatar, then plays the
// optional effect and sound. The manager that made the drop is kept in m_manager, and through it
// the object takes itself off that manager's list when it is destroyed.
const bool registered = rt::RegisterComponent<FallingObject>("FallingObject")
                            .Field("TouchParticle", &FallingObject::TouchParticle)
                            .Field("TouchSound", &FallingObject::TouchSound)
                            .Field("m_manager", &FallingObject::m_manager)
                            .Done();
}

void FallingObject::SetManager(FallingObjectManager* m) { m_manager = m; }

void FallingObject::OnTriggerEnter(rt::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The tagged collider may sit on a child of the avatar, hence the search upwards; failing
    // that, the mediator's player takes the hit.
    PlayerEntity* player = other.gameObject().GetComponentInParent<PlayerEntity>();
    if (!player)
        if (const Mediator* m = Mediator::Instance()) player = m->Player.get();
    // The avatar ignores the hit during a potion flight; the effect and the sound still come.
    if (player) {
        // Noted before the hit is dealt, so that the recap sees the avatar as it was before the
        // hit changes it.
        RunRecap::NoteHit(RunRecap::Cause::Rock, *player);
        player->HitByAnObstacle();
    }
    if (TouchParticle) rt::InstantiatePooled(*TouchParticle, transform().position(), transform().rotation());
    if (!TouchSound.empty()) NewAudioManager::PlaySound(TouchSound, &gameObject(), -1.f);
}

void FallingObject::OnDestroy() {
    if (!m_manager) return;
    const rt::GameObject* self = &gameObject();
    // References that have gone empty are swept out in the same pass.
    std::erase_if(m_manager->all_Objects(), [self](const rt::Ref<rt::GameObject>& o) { return o.get() == self || !o; });
}
