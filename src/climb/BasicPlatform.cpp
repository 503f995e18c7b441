// Landing on a platform.
#include "climb/BasicPlatform.h"

#include "climb/PlatformManager.h"
#include "climb/PlayerEntity.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<BasicPlatform>("BasicPlatform").Done();
}

void BasicPlatform::Update() {
    const PlatformManager* manager = PlatformManager::Instance();
    const bool live = manager && manager->IsUp();
    for (rt::Collider* c : gameObject().GetComponents<rt::Collider>())
        if (c->enabled() != live) c->SetEnabled(live);
}

void BasicPlatform::OnTriggerEnter(rt::Collider& other) {
    if (other.gameObject().CompareTag("Player")) DoEvent(other.gameObject());
}

void BasicPlatform::DoEvent(rt::GameObject& player) {
    if (auto* p = player.GetComponent<PlayerEntity>()) p->Jump();
}
