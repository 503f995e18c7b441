// The physics world: rigid bodies and colliders follow their scene objects, the world advances in
// the engine's fixed steps, and trigger entry and exit go to the components of the objects involved.
//
// Trigger pairs: two colliders report entry when they begin to overlap and exit when they stop, if
// at least one is a trigger and at least one belongs to a rigid body (kinematic counts), and not
// both to the same one. A collider that is disabled or destroyed leaves its pairs silently; enabled
// again inside a volume, it reports a new entry at the next step.
#pragma once

#include "runtime/scene/Engine.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace rt {

class Collider;
class Rigidbody;

namespace detail {
struct BodyRecord;
struct ColliderRecord;
}  // namespace detail

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float dt) override;
    static constexpr SystemPlace kPlace = SystemPlace::Physics;

    // Components register while they are active and enabled.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    // Rigidbody's access to its world body (dynamic bodies only; the component keeps the rest).
    static bool IsSimulated(const detail::BodyRecord& record);
    static glm::vec3 LinearVelocity(const detail::BodyRecord& record);
    static glm::vec3 AngularVelocity(const detail::BodyRecord& record);
    static void SetLinearVelocity(detail::BodyRecord& record, glm::vec3 v);
    static void SetAngularVelocity(detail::BodyRecord& record, glm::vec3 w);
    // The body a registered collider moves with, as of the last step.
    static Rigidbody* AttachedBody(const detail::ColliderRecord& record);

    // Counts for tests and measurements.
    int bodyCount() const;
    int colliderCount() const;
    int overlapCount() const;  // trigger pairs currently overlapping

    // Where the last step's time went, when profiling is on (benchmarks).
    struct Timings {
        std::int64_t syncNanos = 0;   // transforms to the world
        std::int64_t worldNanos = 0;  // the world's step
        std::int64_t placeNanos = 0;  // the world to transforms, sweeps
        std::int64_t scanNanos = 0;   // manifold scan and pair comparison
        int manifolds = 0;
    };
    void SetProfiling(bool on);
    const Timings& lastTimings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
