// Rigid bodies: settings, velocity and forces; the physics system moves them.
#include "runtime/physics/Rigidbody.h"

#include "runtime/physics/PhysicsSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>

namespace rt {
namespace {
// Keeps a body's motion in two places: while its record is simulated, velocity reads come from the
// physics world, otherwise from the component's own fields. The setters mask frozen axes, store
// the result in those fields and pass it on to a simulated record. Lasting forces gather in the
// pending fields until TakePendingForce empties them, while impulses and velocity changes go
// through SetVelocity at once.
const bool registered =
    RegisterEnum<RigidbodyConstraints>("RigidbodyConstraints", {{"None", 0},
                                                                {"FreezePositionX", 2},
                                                                {"FreezePositionY", 4},
                                                                {"FreezePositionZ", 8},
                                                                {"FreezeRotationX", 16},
                                                                {"FreezeRotationY", 32},
                                                                {"FreezeRotationZ", 64},
                                                                {"FreezePosition", 14},
                                                                {"FreezeRotation", 112},
                                                                {"FreezeAll", 126}}) &&
    RegisterComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Done();
}  // namespace

// The record, velocities and pending forces are left out, so they get their null and zero
// defaults; two components must not hold the same record. A new setting has to be added to this
// list, or copies silently fall back to its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints) {}

Rigidbody::~Rigidbody() {
    // Without a record there is nothing to remove, and the engine isn't consulted at all.
    if (!record_) return;
    if (Engine* e = Engine::TryGet())
        if (PhysicsSystem* s = e->FindSystem<PhysicsSystem>()) s->RemoveBody(*this);
}

void Rigidbody::OnEnable() { Engine::Get().GetSystem<PhysicsSystem>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsSystem* s = Engine::Get().FindSystem<PhysicsSystem>()) s->RemoveBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (record_ && PhysicsSystem::IsSimulated(*record_)) return PhysicsSystem::LinearVelocity(*record_);
    return velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    // Masked before storing, so the field and the world both get zero on frozen axes.
    v = Masked(v, false);
    velocity_ = v;
    if (record_ && PhysicsSystem::IsSimulated(*record_)) PhysicsSystem::SetLinearVelocity(*record_, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (record_ && PhysicsSystem::IsSimulated(*record_)) return PhysicsSystem::AngularVelocity(*record_);
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    w = Masked(w, true);
    angularVelocity_ = w;
    if (record_ && PhysicsSystem::IsSimulated(*record_)) PhysicsSystem::SetAngularVelocity(*record_, w);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: pendingForce_ += Masked(force, false); break;
        case ForceMode::Acceleration: pendingAcceleration_ += Masked(force, false); break;
        // An impulse of 10 on a mass of 2 adds 5 to the current velocity. Frozen axes need no
        // masking here because SetVelocity does it.
        case ForceMode::Impulse: SetVelocity(velocity() + force / EffectiveMass()); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
}

glm::vec3 Rigidbody::TakePendingForce(float massUsed) {
    // Acceleration becomes force through the step's mass: 3 at mass 2 adds 6. Both sums are then
    // cleared, so a push acts in one step only.
    const glm::vec3 f = pendingForce_ + pendingAcceleration_ * massUsed;
    pendingForce_ = pendingAcceleration_ = glm::vec3(0.f);
    return f;
}

float Rigidbody::EffectiveMass() const {
    // A massless or broken setting would make the body static in the world; keep it movable.
    return mass > 1e-7f ? mass : 1e-7f;
}

glm::vec3 Rigidbody::Masked(glm::vec3 v, bool angular) const {
    using RC = RigidbodyConstraints;
    const int c = static_cast<int>(constraints);
    // Y and Z are found by shifting the X flag: 2, 4, 8 for position and 16, 32, 64 for rotation.
    // The enum must keep each group on consecutive bits.
    const int base = static_cast<int>(angular ? RC::FreezeRotationX : RC::FreezePositionX);
    if (c & base) v.x = 0.f;
    if (c & (base << 1)) v.y = 0.f;
    if (c & (base << 2)) v.z = 0.f;
    return v;
}

}  // namespace rt
