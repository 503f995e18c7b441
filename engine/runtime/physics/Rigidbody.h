// A rigid body: makes its object (and the colliders on it and its children) move under physics,
// or, when kinematic, follow its transform while still pushing others and counting for triggers.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

namespace rt {

namespace detail {
struct BodyRecord;
}

enum class ForceMode {
    Force,           // mass x distance / time^2, acts over the next physics step
    Acceleration,    // distance / time^2, acts over the next physics step, whatever the mass
    Impulse,         // mass x distance / time, changes the velocity at once
    VelocityChange,  // distance / time, changes the velocity at once, whatever the mass
};

// Axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

class Rigidbody : public Component {
public:
    float mass = 1.f;
    float drag = 0.f;          // slows movement: the velocity is divided by (1 + drag x step) each step
    float angularDrag = 0.05f;
    bool useGravity = true;    // read at every physics step
    bool isKinematic = false;  // read at every physics step
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody() = default;
    // A copy takes the settings; it starts at rest and outside the physics world.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Units per second, world space.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    // Radians per second about the world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 w);
    // Kinematic bodies ignore forces. Frozen axes ignore their share.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    // The physics system's side.
    detail::BodyRecord* record() const { return record_; }
    void SetRecord(detail::BodyRecord* record) { record_ = record; }
    // Forces gathered since the last step (in force units), taken by the step.
    glm::vec3 TakePendingForce(float massUsed);
    // The velocity kept while the body is outside the world or kinematic.
    glm::vec3 storedVelocity() const { return velocity_; }
    glm::vec3 storedAngularVelocity() const { return angularVelocity_; }
    void StoreVelocities(glm::vec3 v, glm::vec3 w) { velocity_ = v; angularVelocity_ = w; }
    float EffectiveMass() const;
    glm::vec3 Masked(glm::vec3 v, bool angular) const;

private:
    detail::BodyRecord* record_ = nullptr;
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};
    glm::vec3 pendingForce_{0.f};
    glm::vec3 pendingAcceleration_{0.f};
};

}  // namespace rt
