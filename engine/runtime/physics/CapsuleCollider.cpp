// Capsule colliders.
#include "runtime/physics/CapsuleCollider.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the capsule collider on top of Collider's fields and describes its volume to the
// physics system.
const bool registered = RegisterComponent<CapsuleCollider>("CapsuleCollider")
                            .Base<Collider>()
                            .Field("radius", &CapsuleCollider::radius)
                            .Field("height", &CapsuleCollider::height)
                            .Field("direction", &CapsuleCollider::direction)
                            .Done();
}

// Values go out as set; BuildShape clamps direction to 0 to 2 and the straight part to zero or
// more.
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace rt
