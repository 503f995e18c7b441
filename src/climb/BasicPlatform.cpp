// Landing on a platform.
#include "climb/BasicPlatform.h"

#include "climb/PlatformManager.h"
#include "climb/PlayerEntity.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Switches the object's colliders with the manager's IsUp() each frame, and turns a touch by the
// avatar into a jump through DoEvent, which subclasses override to add their own effect.
const bool registered = rt::RegisterComponent<BasicPlatform>("BasicPlatform").Done();
}

void BasicPlatform::Update() {
    const PlatformManager* manager = PlatformManager::Instance();
    // Without a manager this is false as well, so the platform's colliders are switched off.
    const bool live = manager && manager->IsUp();
    // Walks the components in place: this runs for every platform every frame.
    for (const auto& component : gameObject().components())
        if (auto* c = dynamic_cast<rt::Collider*>(component.get()); c && c->enabled() != live) c->SetEnabled(live);
}

void BasicPlatform::OnTriggerEnter(rt::Collider& other) {
    if (other.gameObject().CompareTag("Player")) DoEvent(other.gameObject());
}

void BasicPlatform::DoEvent(rt::GameObject& player) {
    if (auto* p = player.GetComponent<PlayerEntity>()) p->Jump();
}
