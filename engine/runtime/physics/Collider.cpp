// The base of all colliders: registration with the physics world while active and enabled.
#include "runtime/physics/Collider.h"

#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the fields shared by colliders, and ties being enabled to having a record in
// PhysicsSystem, which then tracks the volume.
const bool registered = RegisterComponent<Collider>("Collider")
                            .Field("isTrigger", &Collider::isTrigger)
                            .Field("center", &Collider::center)
                            .Done();
}

Collider::~Collider() {
    // No record means the collider has already left the world or never entered it.
    if (!record_) return;
    if (Engine* e = Engine::TryGet())
        if (PhysicsSystem* s = e->FindSystem<PhysicsSystem>()) s->RemoveCollider(*this);
}

void Collider::OnEnable() { Engine::Get().GetSystem<PhysicsSystem>().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsSystem* s = Engine::Get().FindSystem<PhysicsSystem>()) s->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The record's body is null until a fixed step resolves it, so the walk below covers that gap.
    if (record_)
        if (Rigidbody* rb = PhysicsSystem::AttachedBody(*record_)) return rb;
    // Starts at the collider's own object, so the nearest enabled body wins.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace rt
