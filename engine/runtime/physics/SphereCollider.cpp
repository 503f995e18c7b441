// Sphere colliders.
#include "runtime/physics/SphereCollider.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the sphere type with its radius and describes it as a ColliderShape.
const bool registered =
    RegisterComponent<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius).Done();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // The radius goes in unscaled, as currently set.
    s.radius = radius;
    return s;
}

}  // namespace rt
