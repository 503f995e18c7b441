// Box colliders.
#include "runtime/physics/BoxCollider.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the box collider on top of Collider's fields and describes its volume to the physics
// system as edge lengths.
const bool registered =
    RegisterComponent<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size).Done();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

}  // namespace rt
