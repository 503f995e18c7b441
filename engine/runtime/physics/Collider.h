// Base of the box, sphere and capsule colliders: a volume on a scene object that follows its
// transform, belongs to the nearest rigid body on the object or its parents, and is either solid
// or a trigger that reports entry and exit to the components of the objects involved.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

namespace rt {

class Rigidbody;

namespace detail {
struct ColliderRecord;
}

// The volume of a collider in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.f};  // box: edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: end to end, caps included
    int direction = 1;    // capsule: axis 0 = x, 1 = y, 2 = z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.f};  // offset of the volume in the object's local space

    Collider() = default;
    // A copy takes the settings, not the physics world's objects.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    // The rigid body this collider moves with: the nearest on its object or a parent, or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The physics system's record while the collider is in the world.
    detail::ColliderRecord* record() const { return record_; }
    void SetRecord(detail::ColliderRecord* record) { record_ = record; }

private:
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace rt
